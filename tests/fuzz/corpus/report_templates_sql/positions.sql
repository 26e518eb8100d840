UPDATE templates SET position = 1000000000 WHERE position = 0;
