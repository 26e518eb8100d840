INSERT INTO project_targets(project, channel, position, name) VALUES (0, 500, 0, 'far'), (0, -1, -1, x'ff');
