UPDATE users SET name = x'00ff41' WHERE name = 'alice';
