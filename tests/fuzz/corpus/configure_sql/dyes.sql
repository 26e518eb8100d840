INSERT INTO dyes(user_name, channel, dye_name, color) VALUES ('alice', 99, 'X', -1), ('alice', -3, '', 4294967296), ('SYSTEM', 1, 'FAM', 1.5);
