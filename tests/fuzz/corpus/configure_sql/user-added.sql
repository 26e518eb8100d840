INSERT INTO users(name, password_hash, level, built_in) VALUES ('bob', '$argon2id$v=19$m=65536,t=2,p=1$AAAA$BBBB', 7, 0), ('', '', -1, 1);
