UPDATE project_segments SET cycles = 2147483647; UPDATE project_steps SET position = 1000000;
