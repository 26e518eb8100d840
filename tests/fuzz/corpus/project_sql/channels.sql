UPDATE project_channels SET channel = -1, dye = x'ff';
