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

-- The draw history (开奖数据): one row a draw. source names the file it was
-- imported from, or says it was added by hand (manual = 1); an import never
-- replaces a hand-added draw without asking. A library made before this
-- table existed gets it the first time the history is used (db/DrawHistory).
CREATE TABLE IF NOT EXISTS tb_Draws (
    issue    INTEGER PRIMARY KEY,
    drawDate TEXT NOT NULL DEFAULT '',
    red1     INTEGER NOT NULL,
    red2     INTEGER NOT NULL,
    red3     INTEGER NOT NULL,
    red4     INTEGER NOT NULL,
    red5     INTEGER NOT NULL,
    red6     INTEGER NOT NULL,
    blue     INTEGER NOT NULL,
    source   TEXT NOT NULL DEFAULT '',
    manual   INTEGER NOT NULL DEFAULT 0
);
