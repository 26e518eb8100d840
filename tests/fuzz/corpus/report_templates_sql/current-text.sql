UPDATE properties SET value = 'x';
