DELETE FROM project_crosstalk WHERE row = 1;
