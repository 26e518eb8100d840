INSERT INTO project_crosstalk(project, row, col, value) VALUES (0, 99, -5, 1e308);
