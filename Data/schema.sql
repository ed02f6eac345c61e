-- The formula library and the scratch table of the betting slip.
-- The build runs this once to make Data/Data.mdb beside the executable.
CREATE TABLE tb_MathTitle (
    id    INTEGER PRIMARY KEY AUTOINCREMENT,
    title TEXT NOT NULL DEFAULT '',
    xuan  INTEGER,
    zhong INTEGER,
    bao   INTEGER,
    zhu   INTEGER
);

CREATE TABLE tb_MathContent (
    TitleID INTEGER,
    zhu     INTEGER,
    red1    INTEGER,
    red2    INTEGER,
    red3    INTEGER,
    red4    INTEGER,
    red5    INTEGER,
    red6    INTEGER
);

CREATE INDEX ix_MathContent_TitleID_zhu ON tb_MathContent (TitleID, zhu);

CREATE TABLE tb_TempResult (
    id   INTEGER PRIMARY KEY AUTOINCREMENT,
    zhu  INTEGER,
    red1 TEXT,
    red2 TEXT,
    red3 TEXT,
    red4 TEXT,
    red5 TEXT,
    red6 TEXT,
    blue TEXT
);
