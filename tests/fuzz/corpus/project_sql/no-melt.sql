DROP TABLE project_melt;
