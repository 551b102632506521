/*
  VelkorII repository: the creation script for SQLite and PostgreSQL.

  The program runs it statement by statement, split at every semicolon, with
  line breaks read as blanks, and skips a statement the database refuses.
  So: no semicolon inside a statement or a comment, no line comments, and a
  statement meant for one database is written so the other refuses it.
  Running it again on a complete repository changes nothing.

  Column order matters: rows are inserted by position.

  A type that stored rows name can be neither deleted nor renamed. Rows name
  their type through a generated column that holds the name, or null for the
  empty name, and that column references the type: an empty type name is
  stored freely, any other must exist.

  PostgreSQL tables carry a last column Row_Order, which keeps the order
  rows were inserted in, as the rowid does in SQLite.
*/

/* The type catalogs */

CREATE TABLE IF NOT EXISTS DataTypes (
  DataType_name TEXT NOT NULL UNIQUE
);

CREATE TABLE IF NOT EXISTS FunctionTypes (
  FunctionType_name TEXT NOT NULL UNIQUE,
  FunctionType_descr TEXT
);

CREATE TABLE IF NOT EXISTS FunctionTypesParams (
  FunctionType_name TEXT NOT NULL REFERENCES FunctionTypes (FunctionType_name),
  Param_name TEXT,
  Param_type TEXT,
  param_kind TEXT,
  Param_type_Ref TEXT GENERATED ALWAYS AS (NULLIF(Param_type, '')) STORED REFERENCES DataTypes (DataType_name),
  UNIQUE (FunctionType_name, param_kind, Param_name)
);

CREATE TABLE IF NOT EXISTS ActivityTypes (
  ActivityType_name TEXT NOT NULL UNIQUE,
  ActivityType_descr TEXT,
  ActivityType_SQL TEXT,
  ActivityType_SchemaNo INTEGER,
  ActivityType_ProviderSem INTEGER,
  ActivityType_ConsumerSem INTEGER,
  ActivityType_LDL TEXT
);

CREATE TABLE IF NOT EXISTS ActivityTypesParams (
  ActivityType_name TEXT NOT NULL REFERENCES ActivityTypes (ActivityType_name),
  Param_name TEXT,
  Param_type TEXT,
  param_kind TEXT,
  Param_type_Ref TEXT GENERATED ALWAYS AS (NULLIF(Param_type, '')) STORED REFERENCES DataTypes (DataType_name),
  UNIQUE (ActivityType_name, param_kind, Param_name)
);

CREATE TABLE IF NOT EXISTS ActivityTypesFunctions (
  ActivityType_name TEXT NOT NULL REFERENCES ActivityTypes (ActivityType_name),
  Function_name TEXT,
  Function_type TEXT,
  Function_type_Ref TEXT GENERATED ALWAYS AS (NULLIF(Function_type, '')) STORED REFERENCES FunctionTypes (FunctionType_name),
  UNIQUE (ActivityType_name, Function_name)
);

/* The scenarios */

CREATE TABLE IF NOT EXISTS Scenarios (
  Scenario_Name TEXT NOT NULL UNIQUE,
  Scenario_ID INTEGER NOT NULL UNIQUE,
  User_Name TEXT
);

CREATE TABLE IF NOT EXISTS ScenarioNodes (
  Scenario_ID INTEGER,
  Node_ID INTEGER NOT NULL UNIQUE,
  Node_Name TEXT,
  Node_Type INTEGER,
  "Left" DOUBLE PRECISION,
  Top DOUBLE PRECISION,
  Width DOUBLE PRECISION,
  Height DOUBLE PRECISION
);

CREATE TABLE IF NOT EXISTS Activities (
  Activity_ID INTEGER NOT NULL UNIQUE,
  Activity_Descr TEXT,
  Activity_Type TEXT,
  Activity_Log TEXT,
  Activity_SQL TEXT,
  Activity_SchemaNo INTEGER,
  Activity_LDL TEXT,
  Activity_Type_Ref TEXT GENERATED ALWAYS AS (NULLIF(Activity_Type, '')) STORED REFERENCES ActivityTypes (ActivityType_name)
);

CREATE TABLE IF NOT EXISTS ActivitySubNodes (
  Activity_ID INTEGER,
  SubNode_ID INTEGER NOT NULL UNIQUE,
  SubNode_Key TEXT,
  SubNode_Kind INTEGER,
  SubNode_Name TEXT,
  SubNode_Type TEXT,
  SubNode_Tag INTEGER,
  SubNode_Type_Ref TEXT GENERATED ALWAYS AS (NULLIF(SubNode_Type, '')) STORED REFERENCES DataTypes (DataType_name)
);

CREATE TABLE IF NOT EXISTS ActivityFunctions (
  Activity_ID INTEGER,
  Function_ID INTEGER NOT NULL UNIQUE,
  Function_Key TEXT,
  Function_Type TEXT,
  Function_Source INTEGER,
  Function_Type_Ref TEXT GENERATED ALWAYS AS (NULLIF(Function_Type, '')) STORED REFERENCES FunctionTypes (FunctionType_name)
);

CREATE TABLE IF NOT EXISTS FunctionSubNodes (
  Function_ID INTEGER,
  SubNode_ID INTEGER NOT NULL UNIQUE,
  SubNode_Key TEXT,
  SubNode_Kind INTEGER,
  SubNode_Name TEXT,
  SubNode_Type TEXT,
  SubNode_Type_Ref TEXT GENERATED ALWAYS AS (NULLIF(SubNode_Type, '')) STORED REFERENCES DataTypes (DataType_name)
);

CREATE TABLE IF NOT EXISTS RecordSets (
  RecordSet_ID INTEGER NOT NULL UNIQUE,
  RecordSet_SQL TEXT
);

CREATE TABLE IF NOT EXISTS RecordSetOutputs (
  RecordSet_ID INTEGER,
  Output_ID INTEGER NOT NULL UNIQUE,
  Output_Key TEXT,
  DB_Key TEXT,
  Output_Type TEXT,
  Output_Type_Ref TEXT GENERATED ALWAYS AS (NULLIF(Output_Type, '')) STORED REFERENCES DataTypes (DataType_name)
);

CREATE TABLE IF NOT EXISTS RelationShips (
  Node_ID INTEGER,
  SubNode_ID INTEGER,
  Relationship_Kind INTEGER,
  From_Key TEXT,
  From_Name TEXT,
  From_Type INTEGER
);

CREATE TABLE IF NOT EXISTS Comments (
  Comment_ID INTEGER NOT NULL UNIQUE,
  Comment_Text TEXT
);

CREATE TABLE IF NOT EXISTS Lines (
  Scenario_ID INTEGER,
  From_Label TEXT,
  From_Grab_Point INTEGER,
  To_Label TEXT,
  To_Grab_Point INTEGER,
  Edge_Type INTEGER,
  Angle INTEGER
);

/* Indexes on the columns statements select and delete by (ids declared
   unique above are indexed already), and on the type references, which
   every delete or rename of a type looks up. */

CREATE INDEX IF NOT EXISTS ScenarioNodes_Scenario ON ScenarioNodes (Scenario_ID);
CREATE INDEX IF NOT EXISTS Lines_Scenario ON Lines (Scenario_ID);
CREATE INDEX IF NOT EXISTS Scenarios_User ON Scenarios (User_Name);
CREATE INDEX IF NOT EXISTS ActivitySubNodes_Activity ON ActivitySubNodes (Activity_ID);
CREATE INDEX IF NOT EXISTS ActivityFunctions_Activity ON ActivityFunctions (Activity_ID);
CREATE INDEX IF NOT EXISTS FunctionSubNodes_Function ON FunctionSubNodes (Function_ID);
CREATE INDEX IF NOT EXISTS RecordSetOutputs_RecordSet ON RecordSetOutputs (RecordSet_ID);
CREATE INDEX IF NOT EXISTS RelationShips_Node ON RelationShips (Node_ID);
CREATE INDEX IF NOT EXISTS RelationShips_SubNode ON RelationShips (SubNode_ID);

CREATE INDEX IF NOT EXISTS FunctionTypesParams_Type ON FunctionTypesParams (Param_type_Ref);
CREATE INDEX IF NOT EXISTS ActivityTypesParams_Type ON ActivityTypesParams (Param_type_Ref);
CREATE INDEX IF NOT EXISTS ActivityTypesFunctions_Type ON ActivityTypesFunctions (Function_type_Ref);
CREATE INDEX IF NOT EXISTS Activities_Type ON Activities (Activity_Type_Ref);
CREATE INDEX IF NOT EXISTS ActivitySubNodes_Type ON ActivitySubNodes (SubNode_Type_Ref);
CREATE INDEX IF NOT EXISTS ActivityFunctions_Type ON ActivityFunctions (Function_Type_Ref);
CREATE INDEX IF NOT EXISTS FunctionSubNodes_Type ON FunctionSubNodes (SubNode_Type_Ref);
CREATE INDEX IF NOT EXISTS RecordSetOutputs_Type ON RecordSetOutputs (Output_Type_Ref);

/* PostgreSQL only (SQLite refuses ADD COLUMN IF NOT EXISTS and identity
   columns): the insertion order of every table. */

ALTER TABLE DataTypes ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE FunctionTypes ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE FunctionTypesParams ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE ActivityTypes ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE ActivityTypesParams ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE ActivityTypesFunctions ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE Scenarios ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE ScenarioNodes ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE Activities ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE ActivitySubNodes ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE ActivityFunctions ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE FunctionSubNodes ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE RecordSets ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE RecordSetOutputs ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE RelationShips ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE Comments ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE Lines ADD COLUMN IF NOT EXISTS Row_Order BIGINT GENERATED ALWAYS AS IDENTITY;

/* PostgreSQL only (SQLite has no sequences): the four sequences. */

CREATE SEQUENCE IF NOT EXISTS Scenario_ID_seq;
CREATE SEQUENCE IF NOT EXISTS Node_ID_seq;
CREATE SEQUENCE IF NOT EXISTS SubNode_ID_seq;
CREATE SEQUENCE IF NOT EXISTS Function_ID_seq;

/* SQLite only (PostgreSQL refuses WITHOUT ROWID and INSERT OR IGNORE): the
   sequences as a table of last values, drawn by the program. */

CREATE TABLE IF NOT EXISTS RepositorySequences (
  Sequence_Name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  Last_Value INTEGER NOT NULL
) WITHOUT ROWID;

INSERT OR IGNORE INTO RepositorySequences VALUES ('Scenario_ID_seq', 0);
INSERT OR IGNORE INTO RepositorySequences VALUES ('Node_ID_seq', 0);
INSERT OR IGNORE INTO RepositorySequences VALUES ('SubNode_ID_seq', 0);
INSERT OR IGNORE INTO RepositorySequences VALUES ('Function_ID_seq', 0);

/* The starter catalog: the data types, function types and activity types a
   new repository begins with, the built-in demo scenario's among them. The
   demo names types by their place in the catalog (data types 2, 6 and 7,
   function type 0, activity types 0 to 2) and members by name. Each row is a
   statement of its own, so on a second run the unique keys refuse each one
   and the rows a user has added or kept stay as they are. */

INSERT INTO DataTypes (DataType_name) VALUES ('[DEFINED BY SOURCE]');
INSERT INTO DataTypes (DataType_name) VALUES ('BOOLEAN');
INSERT INTO DataTypes (DataType_name) VALUES ('CHAR');
INSERT INTO DataTypes (DataType_name) VALUES ('DATE');
INSERT INTO DataTypes (DataType_name) VALUES ('DECIMAL');
INSERT INTO DataTypes (DataType_name) VALUES ('FLOAT');
INSERT INTO DataTypes (DataType_name) VALUES ('INTEGER');
INSERT INTO DataTypes (DataType_name) VALUES ('VARCHAR');

INSERT INTO FunctionTypes (FunctionType_name, FunctionType_descr) VALUES ('Transform', 'Two inputs give two outputs');
INSERT INTO FunctionTypesParams (FunctionType_name, Param_name, Param_type, param_kind) VALUES ('Transform', 'Input11', 'VARCHAR', 'INPUT');
INSERT INTO FunctionTypesParams (FunctionType_name, Param_name, Param_type, param_kind) VALUES ('Transform', 'Input12', 'VARCHAR', 'INPUT');
INSERT INTO FunctionTypesParams (FunctionType_name, Param_name, Param_type, param_kind) VALUES ('Transform', 'Output11', 'VARCHAR', 'OUTPUT');
INSERT INTO FunctionTypesParams (FunctionType_name, Param_name, Param_type, param_kind) VALUES ('Transform', 'Output12', 'VARCHAR', 'OUTPUT');
INSERT INTO FunctionTypes (FunctionType_name, FunctionType_descr) VALUES ('Combine', 'Combines two inputs into two outputs');
INSERT INTO FunctionTypesParams (FunctionType_name, Param_name, Param_type, param_kind) VALUES ('Combine', 'Input21', '[DEFINED BY SOURCE]', 'INPUT');
INSERT INTO FunctionTypesParams (FunctionType_name, Param_name, Param_type, param_kind) VALUES ('Combine', 'Input22', 'VARCHAR', 'INPUT');
INSERT INTO FunctionTypesParams (FunctionType_name, Param_name, Param_type, param_kind) VALUES ('Combine', 'Output21', 'VARCHAR', 'OUTPUT');
INSERT INTO FunctionTypesParams (FunctionType_name, Param_name, Param_type, param_kind) VALUES ('Combine', 'Output22', 'VARCHAR', 'OUTPUT');
INSERT INTO FunctionTypes (FunctionType_name, FunctionType_descr) VALUES ('[EMPTY]', 'The type of functions made from LDL variables');

INSERT INTO ActivityTypes (ActivityType_name, ActivityType_descr, ActivityType_SQL, ActivityType_SchemaNo, ActivityType_ProviderSem, ActivityType_ConsumerSem, ActivityType_LDL) VALUES ('Transformation', 'Transforms the rows of one input', '', 1, 0, 0, 'A_OUT([k<arityOf(a_out)+1]{A_OUT_$k$, }@Output11, @Output12) <- A_IN1(A_IN1_1[1<k<arityOf(a_in1)+1]{, A_IN1_$k$}), @f(A_IN1_1, @c, @Output11, @Output12).');
INSERT INTO ActivityTypesParams (ActivityType_name, Param_name, Param_type, param_kind) VALUES ('Transformation', 'Param11', 'INTEGER', 'PARAM');
INSERT INTO ActivityTypesParams (ActivityType_name, Param_name, Param_type, param_kind) VALUES ('Transformation', 'Output11', 'VARCHAR', 'OUTPUT');
INSERT INTO ActivityTypesParams (ActivityType_name, Param_name, Param_type, param_kind) VALUES ('Transformation', 'Output12', 'CHAR', 'OUTPUT');
INSERT INTO ActivityTypesFunctions (ActivityType_name, Function_name, Function_type) VALUES ('Transformation', 'Fun11', 'Transform');
INSERT INTO ActivityTypes (ActivityType_name, ActivityType_descr, ActivityType_SQL, ActivityType_SchemaNo, ActivityType_ProviderSem, ActivityType_ConsumerSem, ActivityType_LDL) VALUES ('Combination', 'Combines the rows of several inputs', '', 2, 0, 0, 'A_OUT([k<arityOf(a_out)+1]{A_OUT_$k$, }@Output21) <- A_IN1(A_IN1_1[1<k<arityOf(a_in1)+1]{, A_IN1_$k$}), A_IN2(A_IN1_1[1<k<arityOf(a_in2)+1]{, A_IN2_$k$}), @f(A_IN1_1, @Output21).');
INSERT INTO ActivityTypesParams (ActivityType_name, Param_name, Param_type, param_kind) VALUES ('Combination', 'Param21', 'INTEGER', 'PARAM');
INSERT INTO ActivityTypesParams (ActivityType_name, Param_name, Param_type, param_kind) VALUES ('Combination', 'Output21', 'VARCHAR', 'OUTPUT');
INSERT INTO ActivityTypesFunctions (ActivityType_name, Function_name, Function_type) VALUES ('Combination', 'Fun21', 'Transform');
INSERT INTO ActivityTypesFunctions (ActivityType_name, Function_name, Function_type) VALUES ('Combination', 'Fun22', 'Combine');
INSERT INTO ActivityTypes (ActivityType_name, ActivityType_descr, ActivityType_SQL, ActivityType_SchemaNo, ActivityType_ProviderSem, ActivityType_ConsumerSem, ActivityType_LDL) VALUES ('Selection', 'Keeps the rows that meet a condition', '', 1, 0, 0, 'A_OUT([k<arityOf(a_out)+1]{A_OUT_$k$, }@Output31) <- A_IN1(A_IN1_1[1<k<arityOf(a_in1)+1]{, A_IN1_$k$}), @Attribute > @Limit, @Output31 = @Attribute.');
INSERT INTO ActivityTypesParams (ActivityType_name, Param_name, Param_type, param_kind) VALUES ('Selection', 'Output31', 'VARCHAR', 'OUTPUT');
