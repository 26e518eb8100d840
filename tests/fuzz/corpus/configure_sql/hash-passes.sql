UPDATE users SET password_hash = replace(password_hash, 't=2,', 't=100000,') WHERE name = 'alice';
