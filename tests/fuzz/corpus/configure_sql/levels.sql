UPDATE users SET level = -2147483648, built_in = 9, create_time = x'ff00';
