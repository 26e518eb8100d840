INSERT INTO templates(position, name, text1, text2, text3, text4, text5, text6, text7) VALUES (-1, 'Default', '', '', '', '', '', '', ''), (5, '', 'a', 'b', 'c', 'd', 'e', 'f', 'g');
