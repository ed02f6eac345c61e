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

-- 胆 formulas (胆拖): dan banker reds stand in every ticket, and each row
-- holds 6 - dan positions among the tuo other reds (拖), in red1 .. red(6 -
-- dan); the columns after them stay empty. zhong and bao are the promise as
-- played when all dan 胆 are drawn. Kept apart from tb_MathTitle, so the
-- formula list, its commands and older copies of the program see only
-- formulas of six. A library made before these tables existed gets them the
-- first time 胆 formulas are used (db/FormulaLibrary).
CREATE TABLE IF NOT EXISTS tb_BankerTitle (
    id    INTEGER PRIMARY KEY AUTOINCREMENT,
    title TEXT NOT NULL DEFAULT '',
    dan   INTEGER NOT NULL,
    tuo   INTEGER NOT NULL,
    zhong INTEGER NOT NULL,
    bao   INTEGER NOT NULL,
    zhu   INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS tb_BankerContent (
    TitleID INTEGER NOT NULL,
    zhu     INTEGER NOT NULL,
    red1    INTEGER,
    red2    INTEGER,
    red3    INTEGER,
    red4    INTEGER,
    red5    INTEGER
);

CREATE INDEX IF NOT EXISTS ix_BankerContent_TitleID_zhu ON tb_BankerContent (TitleID, zhu);
