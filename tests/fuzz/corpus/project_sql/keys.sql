UPDATE projects SET key = 5 WHERE key = 0;
