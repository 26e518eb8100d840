UPDATE properties SET value = 99 WHERE key = 'current';
