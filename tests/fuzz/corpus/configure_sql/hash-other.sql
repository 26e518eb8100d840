UPDATE users SET password_hash = '$argon2i$v=19$m=65536,t=2,p=4$AAAAAAAAAAAAAAAAAAAAAA$BBBB' WHERE name = 'alice';
