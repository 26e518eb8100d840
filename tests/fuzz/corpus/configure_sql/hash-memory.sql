UPDATE settings SET value = replace(value, 'm=65536', 'm=4194304');
