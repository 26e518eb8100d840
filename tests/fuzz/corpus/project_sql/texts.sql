UPDATE projects SET name = x'00d800', unit = 7;
