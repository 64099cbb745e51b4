-- The sqlite3 reference of the table compare benchmark in key mode: both files imported into an
-- in-memory database (sqlite3 run without a database file: the table compare holds both tables
-- too), rows paired by their first column with joins, then counted as the table compare counts
-- them. Run from the folder holding left.csv and right.csv.
.mode csv
.import left.csv l
.import right.csv r
.mode list
SELECT (count(*) - sum(l.name IS NOT r.name OR l.city IS NOT r.city OR l.amount IS NOT r.amount
                      OR l.date IS NOT r.date OR l.code IS NOT r.code OR l.flag IS NOT r.flag
                      OR l.note IS NOT r.note)) || ' same, '
       || sum(l.name IS NOT r.name OR l.city IS NOT r.city OR l.amount IS NOT r.amount
              OR l.date IS NOT r.date OR l.code IS NOT r.code OR l.flag IS NOT r.flag
              OR l.note IS NOT r.note) || ' modified'
  FROM l JOIN r ON l.id = r.id;
SELECT count(*) || ' left only' FROM l LEFT JOIN r ON l.id = r.id WHERE r.id IS NULL;
SELECT count(*) || ' right only' FROM r LEFT JOIN l ON l.id = r.id WHERE l.id IS NULL;
