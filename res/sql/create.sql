/* WEX database, structure version 156.

   Run on a new, empty database created with page size 8192, SQL dialect 3 and
   default character set WIN1252 (every text column is WIN1252, which the PXW_INTL
   collations of the filters need). The connection character set may be UTF8.

   Conventions of every table: key UID INTEGER filled by the program from the
   generator GEN_<table>; Changed holds the time of the last insert or update;
   booleans are 'T'/'F'; enumerations hold the value's name; references hold the
   referenced UID or NULL; money and workload are NUMERIC(18,4).

   LogInOutUser comes from the server script that every upgrade ends with
   (UCS_GT_11_0), which the program runs right after this one.
   The last sections add the working-time calendar (holiday date procedures, month
   parameters, the public holidays, the rules on work-hours methods), the rule on
   activity types used in schedules, the contract store with the views and
   procedures of units, employees and projects and the triggers on contracts, and
   the views of schedule items and activities. */

/* ==========================================================================
   Generators: one per table, GEN_ followed by the table name
   ========================================================================== */

CREATE GENERATOR GEN_TAB_Amet;
CREATE GENERATOR GEN_TAB_VahetuseLiik;
CREATE GENERATOR GEN_TAB_Tasuliik;
CREATE GENERATOR GEN_TAB_Tooliik;
CREATE GENERATOR GEN_TAB_Tootaja;
CREATE GENERATOR GEN_TAB_Allyksus;
CREATE GENERATOR GEN_TAB_Osakond;
CREATE GENERATOR GEN_TAB_Lisatasu;
CREATE GENERATOR GEN_TAB_Projekt;
CREATE GENERATOR GEN_TAB_TootundideMeetod;
CREATE GENERATOR GEN_TAB_Tooleping;
CREATE GENERATOR GEN_TAB_Team;
CREATE GENERATOR GEN_TAB_TeamMembers;
CREATE GENERATOR GEN_TAB_Analkood;
CREATE GENERATOR GEN_TAB_AnalGrupp;
CREATE GENERATOR GEN_TAB_AnalGrItem;
CREATE GENERATOR GEN_TAB_TLTunnuseLiik;
CREATE GENERATOR GEN_TAB_TLTunnused;
CREATE GENERATOR GEN_TAB_TLExAY;
CREATE GENERATOR GEN_TAB_Tootsoon;
CREATE GENERATOR GEN_TAB_TsooniUksed;
CREATE GENERATOR GEN_TAB_Vahetus;
CREATE GENERATOR GEN_TAB_SisestusRutiin;
CREATE GENERATOR GEN_TAB_SisestusRutiiniToo;
CREATE GENERATOR GEN_TAB_StdImport;
CREATE GENERATOR GEN_TAB_Tyypgraafik;
CREATE GENERATOR GEN_TAB_TyypGrPaev;
CREATE GENERATOR GEN_TAB_TyypGrPaevaTood;
CREATE GENERATOR GEN_TAB_TyypPaev;
CREATE GENERATOR GEN_TAB_TyypPaevaTood;
CREATE GENERATOR GEN_TAB_TyypPTAnal;
CREATE GENERATOR GEN_TAB_TyypPLTasud;
CREATE GENERATOR GEN_TAB_Graafik;
CREATE GENERATOR GEN_TAB_GrPaevaTood;
CREATE GENERATOR GEN_TAB_GrAnalyytika;
CREATE GENERATOR GEN_TAB_GrLisatasu;
CREATE GENERATOR GEN_TAB_PlaanGraafik;
CREATE GENERATOR GEN_TAB_PlaanGrTood;
CREATE GENERATOR GEN_TAB_PlaanGrAnal;
CREATE GENERATOR GEN_TAB_ActionLogi;
CREATE GENERATOR GEN_TAB_KuuAYPlaan;
CREATE GENERATOR GEN_TAB_TLKuuNormH;
CREATE GENERATOR GEN_TAB_TsooniTegevusMap;
CREATE GENERATOR GEN_TAB_TsooniTegevusAnal;
CREATE GENERATOR GEN_TAB_TsooniLogBatch;
CREATE GENERATOR GEN_TAB_TsooniLog;
CREATE GENERATOR GEN_SYS_WEX_Users;
CREATE GENERATOR GEN_SYS_Rollid;
CREATE GENERATOR GEN_SYS_UsrR_Allyksus;
CREATE GENERATOR GEN_SYS_UsrR_Osakond;
CREATE GENERATOR GEN_SYS_ParamSys;
CREATE GENERATOR GEN_SYS_ParamUsr;
CREATE GENERATOR GEN_TAB_KuuCalcParams;
CREATE GENERATOR GEN_TAB_PyhaLiik;
CREATE GENERATOR GEN_TAB_PyhaCalcAlgo;
CREATE GENERATOR GEN_TAB_Pyhad;
CREATE GENERATOR GEN_TAB_REP_Kategooria;
CREATE GENERATOR GEN_TAB_REP_Aruanne;
CREATE GENERATOR GEN_TAB_REP_Item;
CREATE GENERATOR GEN_TAB_REP_Roles;
CREATE GENERATOR GEN_TAB_REP_Usr_Params;
CREATE GENERATOR GEN_TAB_Filter;
CREATE GENERATOR GEN_SYS_Logi_Loginout;
CREATE GENERATOR GEN_SYS_Logi_Graafik;

/* ==========================================================================
   Tables
   ========================================================================== */

/* --- Registers and catalogues --- */

/* TAB_Amet: job titles */
CREATE TABLE TAB_Amet (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  ExtID VARCHAR(40),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Amet PRIMARY KEY (UID)
);

/* TAB_VahetuseLiik: shift kinds (IDs stay 0..13: the program caches them in 14 slots) */
CREATE TABLE TAB_VahetuseLiik (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  Tahis VARCHAR(10),
  BkColor INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_VahetuseLiik PRIMARY KEY (UID)
);

/* TAB_Tasuliik: pay types */
CREATE TABLE TAB_Tasuliik (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  ExtID VARCHAR(40),
  YHPIgno CHAR(1) DEFAULT 'F' CHECK (YHPIgno IN ('T','F')),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Tasuliik PRIMARY KEY (UID)
);

/* TAB_Tooliik: activity types */
CREATE TABLE TAB_Tooliik (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  SysToo CHAR(1) DEFAULT 'F' CHECK (SysToo IN ('T','F')),
  NegNH CHAR(1) DEFAULT 'F' CHECK (NegNH IN ('T','F')),
  NegTH CHAR(1) DEFAULT 'F' CHECK (NegTH IN ('T','F')),
  Tasuliik INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Tooliik PRIMARY KEY (UID)
);

/* TAB_Tootaja: employees */
CREATE TABLE TAB_Tootaja (
  UID INTEGER NOT NULL,
  Eesnimi VARCHAR(80),
  Perenimi VARCHAR(80),
  Isikukood VARCHAR(20),
  ExtID VARCHAR(40),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Tootaja PRIMARY KEY (UID)
);

/* TAB_Allyksus: organisational units */
CREATE TABLE TAB_Allyksus (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  ExtID VARCHAR(40),
  Alates DATE,
  Kuni DATE,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Allyksus PRIMARY KEY (UID)
);

/* TAB_Osakond: departments */
CREATE TABLE TAB_Osakond (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  ExtID VARCHAR(40),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Osakond PRIMARY KEY (UID)
);

/* TAB_Lisatasu: extra-pay kinds */
CREATE TABLE TAB_Lisatasu (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  ExtID VARCHAR(40),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Lisatasu PRIMARY KEY (UID)
);

/* TAB_Projekt: projects (a project may have a parent project) */
CREATE TABLE TAB_Projekt (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  ExtID VARCHAR(40),
  Projekt INTEGER,
  Alates DATE,
  Kuni DATE,
  Eelarve NUMERIC(18,4),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Projekt PRIMARY KEY (UID)
);

/* TAB_TootundideMeetod: work-hours methods */
CREATE TABLE TAB_TootundideMeetod (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  PyhaLyh INTEGER,
  PyLyPT CHAR(1) DEFAULT 'T' CHECK (PyLyPT IN ('T','F')),
  TooHKuuluvus INTEGER DEFAULT 0,
  PaAlgMin INTEGER,
  PaKestus INTEGER,
  OhAlgMin INTEGER,
  OhKestus INTEGER,
  OoAlgMin INTEGER,
  OoKestus INTEGER,
  PyhTHTapne CHAR(1) DEFAULT 'T' CHECK (PyhTHTapne IN ('T','F')),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TootundideMeetod PRIMARY KEY (UID)
);

/* TAB_Tooleping: contract versions (PrevTLep chains a version to the one it follows) */
CREATE TABLE TAB_Tooleping (
  UID INTEGER NOT NULL,
  Tooline INTEGER,
  Amet INTEGER,
  Allyksus INTEGER,
  Osakond INTEGER,
  Projekt INTEGER,
  TooHLiik INTEGER,
  Koormus NUMERIC(18,4),
  NormHLiik INTEGER,
  NormPH INTEGER,
  Tariif NUMERIC(18,4),
  OsalKoef NUMERIC(18,4) DEFAULT 0,
  YHPeriood INTEGER,
  YHPAlgKuu INTEGER,
  Parool VARCHAR(40),
  Alates DATE,
  Kuni DATE,
  ExtID VARCHAR(40),
  PrevTLep INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Tooleping PRIMARY KEY (UID)
);

/* TAB_Team: teams */
CREATE TABLE TAB_Team (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  Boss INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Team PRIMARY KEY (UID)
);

/* TAB_TeamMembers: team members */
CREATE TABLE TAB_TeamMembers (
  UID INTEGER NOT NULL,
  Team INTEGER NOT NULL,
  Tooleping INTEGER,
  Alates DATE,
  Kuni DATE,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TeamMembers PRIMARY KEY (UID)
);

/* TAB_Analkood: analytics codes */
CREATE TABLE TAB_Analkood (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  ExtID VARCHAR(40),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Analkood PRIMARY KEY (UID)
);

/* TAB_AnalGrupp: analytics groups */
CREATE TABLE TAB_AnalGrupp (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_AnalGrupp PRIMARY KEY (UID)
);

/* TAB_AnalGrItem: codes of an analytics group */
CREATE TABLE TAB_AnalGrItem (
  UID INTEGER NOT NULL,
  Grupp INTEGER NOT NULL,
  Kood INTEGER NOT NULL,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_AnalGrItem PRIMARY KEY (UID)
);

/* TAB_TLTunnuseLiik: contract attribute kinds */
CREATE TABLE TAB_TLTunnuseLiik (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TLTunnuseLiik PRIMARY KEY (UID)
);

/* TAB_TLTunnused: attributes of a contract version (rows added without UID get one) */
CREATE TABLE TAB_TLTunnused (
  UID INTEGER NOT NULL,
  Tooleping INTEGER NOT NULL,
  Tunnus INTEGER NOT NULL,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TLTunnused PRIMARY KEY (UID)
);

/* TAB_TLExAY: extra units of a contract version */
CREATE TABLE TAB_TLExAY (
  UID INTEGER NOT NULL,
  Tooleping INTEGER NOT NULL,
  Allyksus INTEGER,
  Koormus NUMERIC(18,4),
  Alates DATE,
  Kuni DATE,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TLExAY PRIMARY KEY (UID)
);

/* TAB_Tootsoon: work zones (zone 1 is the outside) */
CREATE TABLE TAB_Tootsoon (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  ExtID VARCHAR(40),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Tootsoon PRIMARY KEY (UID)
);

/* TAB_TsooniUksed: doors between work zones */
CREATE TABLE TAB_TsooniUksed (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  TsoonA INTEGER,
  TsoonB INTEGER,
  Sisse VARCHAR(40),
  Valja VARCHAR(40),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TsooniUksed PRIMARY KEY (UID)
);

/* TAB_Vahetus: shifts (IDs 1..49 and 50 are system shifts) */
CREATE TABLE TAB_Vahetus (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  Tahis VARCHAR(10),
  SysVah CHAR(1) DEFAULT 'F' CHECK (SysVah IN ('T','F')),
  AlgKell TIME,
  AlgMin INTEGER,
  Kestus INTEGER,
  Liik INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Vahetus PRIMARY KEY (UID)
);

/* TAB_SisestusRutiin: input routines */
CREATE TABLE TAB_SisestusRutiin (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  HotKey INTEGER,
  Vahetus INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_SisestusRutiin PRIMARY KEY (UID)
);

/* TAB_SisestusRutiiniToo: activity templates of an input routine (ZOrder is shifted by 100 on save: no unique index) */
CREATE TABLE TAB_SisestusRutiiniToo (
  UID INTEGER NOT NULL,
  Rutiin INTEGER NOT NULL,
  Tegevus INTEGER,
  Tasuliik INTEGER,
  Allyksus INTEGER,
  Projekt INTEGER,
  Osakond INTEGER,
  AlgMin INTEGER,
  Kestus INTEGER,
  ReqBitMap INTEGER,
  ZOrder INTEGER,
  Tingimus BLOB SUB_TYPE 0,
  AlgTyyp INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_SisestusRutiiniToo PRIMARY KEY (UID)
);

/* TAB_StdImport: standard-import definitions */
CREATE TABLE TAB_StdImport (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  ImpObj VARCHAR(31),
  Driver VARCHAR(250),
  SQL BLOB SUB_TYPE TEXT,
  FRCN CHAR(1) DEFAULT 'F' CHECK (FRCN IN ('T','F')),
  DataDir VARCHAR(250),
  Schema_ini BLOB SUB_TYPE TEXT,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_StdImport PRIMARY KEY (UID)
);

/* --- Regimes, typical days, schedules and plans --- */

/* TAB_Tyypgraafik: regimes */
CREATE TABLE TAB_Tyypgraafik (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  E CHAR(1) DEFAULT 'F' CHECK (E IN ('T','F')),
  T CHAR(1) DEFAULT 'F' CHECK (T IN ('T','F')),
  K CHAR(1) DEFAULT 'F' CHECK (K IN ('T','F')),
  N CHAR(1) DEFAULT 'F' CHECK (N IN ('T','F')),
  R CHAR(1) DEFAULT 'F' CHECK (R IN ('T','F')),
  L CHAR(1) DEFAULT 'F' CHECK (L IN ('T','F')),
  P CHAR(1) DEFAULT 'F' CHECK (P IN ('T','F')),
  Pyhadel CHAR(1) DEFAULT 'F' CHECK (Pyhadel IN ('T','F')),
  SkipPyhVah CHAR(1) DEFAULT 'F' CHECK (SkipPyhVah IN ('T','F')),
  PaevaVah CHAR(1) DEFAULT 'F' CHECK (PaevaVah IN ('T','F')),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Tyypgraafik PRIMARY KEY (UID)
);

/* TAB_TyypGrPaev: days of a regime with the shift of each day slot */
CREATE TABLE TAB_TyypGrPaev (
  UID INTEGER NOT NULL,
  Graafik INTEGER NOT NULL,
  Paev INTEGER,
  Vahetus_E INTEGER,
  Vahetus_T INTEGER,
  Vahetus_K INTEGER,
  Vahetus_N INTEGER,
  Vahetus_R INTEGER,
  Vahetus_L INTEGER,
  Vahetus_P INTEGER,
  Vahetus_H INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TyypGrPaev PRIMARY KEY (UID)
);

/* TAB_TyypGrPaevaTood: activities of a regime day (VahPaev: the day-slot letter) */
CREATE TABLE TAB_TyypGrPaevaTood (
  UID INTEGER NOT NULL,
  AlgMin INTEGER,
  Kestus INTEGER,
  Tegevus INTEGER,
  Tasuliik INTEGER,
  GrPaev INTEGER NOT NULL,
  VahPaev CHAR(1),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TyypGrPaevaTood PRIMARY KEY (UID),
  CONSTRAINT CK_TGT_1 CHECK (VahPaev IN ('E','T','K','N','R','L','P','H'))
);

/* TAB_TyypPaev: typical days */
CREATE TABLE TAB_TyypPaev (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  Vahetus INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TyypPaev PRIMARY KEY (UID)
);

/* TAB_TyypPaevaTood: activities of a typical day */
CREATE TABLE TAB_TyypPaevaTood (
  UID INTEGER NOT NULL,
  AlgMin INTEGER,
  Kestus INTEGER,
  Tegevus INTEGER,
  Tasuliik INTEGER,
  Paev INTEGER NOT NULL,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TyypPaevaTood PRIMARY KEY (UID)
);

/* TAB_TyypPTAnal: analytics codes of a typical-day activity */
CREATE TABLE TAB_TyypPTAnal (
  UID INTEGER NOT NULL,
  TyypPToo INTEGER NOT NULL,
  AnalKood INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TyypPTAnal PRIMARY KEY (UID)
);

/* TAB_TyypPLTasud: extra pays of a typical day */
CREATE TABLE TAB_TyypPLTasud (
  UID INTEGER NOT NULL,
  TyypPaev INTEGER NOT NULL,
  Allyksus INTEGER,
  Projekt INTEGER,
  Lisatasu INTEGER,
  Summa NUMERIC(18,4),
  TooAeg INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TyypPLTasud PRIMARY KEY (UID)
);

/* TAB_Graafik: schedule items (Mustand: the regime day the row was composed from; Tegevusi: number of activities) */
CREATE TABLE TAB_Graafik (
  UID INTEGER NOT NULL,
  Kuupaev DATE NOT NULL,
  Vahetus INTEGER,
  Tooleping INTEGER NOT NULL,
  Mustand INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Graafik PRIMARY KEY (UID)
);

/* TAB_GraafikuLukk: a guard row per employee (UID: the employee's UID, no generator). A composition locks the
   rows of its workers inside its transaction before it checks their stored items for overlaps, so two
   compositions for one worker run one after the other and the second sees the first's items. */
CREATE TABLE TAB_GraafikuLukk (
  UID INTEGER NOT NULL,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_GraafikuLukk PRIMARY KEY (UID)
);

/* TAB_GrPaevaTood: activities of a schedule item */
CREATE TABLE TAB_GrPaevaTood (
  UID INTEGER NOT NULL,
  AlgMin INTEGER,
  Kestus INTEGER,
  Tegevus INTEGER,
  Graafik INTEGER NOT NULL,
  Projekt INTEGER,
  Allyksus INTEGER,
  Osakond INTEGER,
  Tasuliik INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_GrPaevaTood PRIMARY KEY (UID)
);

/* TAB_GrAnalyytika: analytics codes of a schedule activity */
CREATE TABLE TAB_GrAnalyytika (
  UID INTEGER NOT NULL,
  Tegevus INTEGER NOT NULL,
  AnalKood INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_GrAnalyytika PRIMARY KEY (UID)
);

/* TAB_GrLisatasu: extra pays of a contract on a date */
CREATE TABLE TAB_GrLisatasu (
  UID INTEGER NOT NULL,
  Tooleping INTEGER,
  Allyksus INTEGER,
  Projekt INTEGER,
  Lisatasu INTEGER,
  Kuupaev DATE,
  Summa NUMERIC(18,4),
  TooAeg INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_GrLisatasu PRIMARY KEY (UID)
);

/* TAB_PlaanGraafik: items of approved month plans */
CREATE TABLE TAB_PlaanGraafik (
  UID INTEGER NOT NULL,
  Kuupaev DATE NOT NULL,
  Vahetus INTEGER,
  Tooleping INTEGER NOT NULL,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_PlaanGraafik PRIMARY KEY (UID)
);

/* TAB_PlaanGrTood: activities of planned items */
CREATE TABLE TAB_PlaanGrTood (
  UID INTEGER NOT NULL,
  AlgMin INTEGER,
  Kestus INTEGER,
  Tegevus INTEGER,
  Graafik INTEGER NOT NULL,
  Projekt INTEGER,
  Allyksus INTEGER,
  Osakond INTEGER,
  Tasuliik INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_PlaanGrTood PRIMARY KEY (UID)
);

/* TAB_PlaanGrAnal: analytics codes of planned activities */
CREATE TABLE TAB_PlaanGrAnal (
  UID INTEGER NOT NULL,
  Tegevus INTEGER NOT NULL,
  AnalKood INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_PlaanGrAnal PRIMARY KEY (UID)
);

/* TAB_ActionLogi: time-log events (Tsoon: the work zone the contract's employee entered at ActHetk, written by
   the door-log processing) */
CREATE TABLE TAB_ActionLogi (
  UID INTEGER NOT NULL,
  Tooleping INTEGER,
  ActHetk TIMESTAMP,
  Tsoon INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_ActionLogi PRIMARY KEY (UID)
);

/* TAB_KuuAYPlaan: month plans of organisational units */
CREATE TABLE TAB_KuuAYPlaan (
  UID INTEGER NOT NULL,
  Allyksus INTEGER,
  Aasta INTEGER,
  Kuu INTEGER,
  PKliente INTEGER,
  OKliente INTEGER,
  PTooH INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_KuuAYPlaan PRIMARY KEY (UID)
);

/* TAB_TLKuuNormH: stored month norms of contract versions */
CREATE TABLE TAB_TLKuuNormH (
  UID INTEGER NOT NULL,
  Tooleping INTEGER,
  Aasta INTEGER,
  Kuu INTEGER,
  NormH INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TLKuuNormH PRIMARY KEY (UID)
);

/* TAB_TsooniTegevusMap: work-zone activities (F* columns: the staff filter; Projekt and the roundings of
   arrival and departure in minutes, SisseYmard and ValjaYmard, are read by the door-log processing only) */
CREATE TABLE TAB_TsooniTegevusMap (
  UID INTEGER NOT NULL,
  Tsoon INTEGER,
  Tegevus INTEGER,
  Tasuliik INTEGER,
  Allyksus INTEGER,
  Osakond INTEGER,
  Projekt INTEGER,
  SisseYmard INTEGER DEFAULT 0 CHECK (SisseYmard >= 0),
  ValjaYmard INTEGER DEFAULT 0 CHECK (ValjaYmard >= 0),
  FAllyksus INTEGER,
  FOsakond INTEGER,
  FAmet INTEGER,
  FTooline INTEGER,
  FTooleping INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TsooniTegevusMap PRIMARY KEY (UID)
);

/* TAB_TsooniTegevusAnal: analytics codes of a work-zone activity */
CREATE TABLE TAB_TsooniTegevusAnal (
  UID INTEGER NOT NULL,
  Tegevus INTEGER NOT NULL,
  AnalKood INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TsooniTegevusAnal PRIMARY KEY (UID)
);

/* TAB_TsooniLogBatch: door-log import batches */
CREATE TABLE TAB_TsooniLogBatch (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  Hetk TIMESTAMP,
  InputSrc VARCHAR(250),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TsooniLogBatch PRIMARY KEY (UID)
);

/* TAB_TsooniLog: door-log events (rows older than 90 days by Changed are purged) */
CREATE TABLE TAB_TsooniLog (
  UID INTEGER NOT NULL,
  Kaart VARCHAR(40),
  Kontroller VARCHAR(40),
  ActHetk TIMESTAMP,
  RawData VARCHAR(1000),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TsooniLog PRIMARY KEY (UID)
);

/* --- System users, roles, settings, months, holidays and reports --- */

/* SYS_WEX_Users: system users (1 = SYSDBA, 2 = DOROROZO; IDs below 20 are built in) */
CREATE TABLE SYS_WEX_Users (
  UID INTEGER NOT NULL,
  UserName VARCHAR(63),
  FirstName VARCHAR(60),
  LastName VARCHAR(60),
  TLFDef BLOB SUB_TYPE 0,
  AYksLPK INTEGER DEFAULT 0,
  OsakLPK INTEGER DEFAULT 0,
  Export CHAR(1) DEFAULT 'F' CHECK (Export IN ('T','F')),
  Import CHAR(1) DEFAULT 'F' CHECK (Import IN ('T','F')),
  GrPlanKinnit CHAR(1) DEFAULT 'F' CHECK (GrPlanKinnit IN ('T','F')),
  Lisatasud CHAR(1) DEFAULT 'F' CHECK (Lisatasud IN ('T','F')),
  LTasuNaeb CHAR(1) DEFAULT 'T' CHECK (LTasuNaeb IN ('T','F')),
  GrMuut CHAR(1) DEFAULT 'T' CHECK (GrMuut IN ('T','F')),
  IK CHAR(1) DEFAULT 'T' CHECK (IK IN ('T','F')),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_SYS_WEX_Users PRIMARY KEY (UID)
);

/* SYS_Rollid: roles (SysName: the database role) */
CREATE TABLE SYS_Rollid (
  UID INTEGER NOT NULL,
  Name VARCHAR(100),
  SysName VARCHAR(31),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_SYS_Rollid PRIMARY KEY (UID)
);

/* SYS_UsrR_Allyksus: units a system user may see */
CREATE TABLE SYS_UsrR_Allyksus (
  UID INTEGER NOT NULL,
  UserID INTEGER NOT NULL,
  Allyksus INTEGER NOT NULL,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_SYS_UsrR_Allyksus PRIMARY KEY (UID)
);

/* SYS_UsrR_Osakond: departments a system user may see */
CREATE TABLE SYS_UsrR_Osakond (
  UID INTEGER NOT NULL,
  UserID INTEGER NOT NULL,
  Osakond INTEGER NOT NULL,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_SYS_UsrR_Osakond PRIMARY KEY (UID)
);

/* SYS_ParamSys: system settings, one row per key */
CREATE TABLE SYS_ParamSys (
  UID INTEGER NOT NULL,
  Name VARCHAR(40) NOT NULL,
  ParVal VARCHAR(8000),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_SYS_ParamSys PRIMARY KEY (UID)
);

/* SYS_ParamUsr: user preferences, one row per user and key */
CREATE TABLE SYS_ParamUsr (
  UID INTEGER NOT NULL,
  UserID INTEGER NOT NULL,
  Name VARCHAR(40) NOT NULL,
  ParVal VARCHAR(8000),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_SYS_ParamUsr PRIMARY KEY (UID)
);

/* TAB_KuuCalcParams: month calculation parameters (UID = year * 100 + month; Kuupaev = first day) */
CREATE TABLE TAB_KuuCalcParams (
  UID INTEGER NOT NULL,
  Aasta INTEGER NOT NULL,
  Kuu INTEGER NOT NULL,
  Lukus CHAR(1) DEFAULT 'F' CHECK (Lukus IN ('T','F')),
  NormMin INTEGER,
  PyhaLyh INTEGER,
  Kuupaev DATE,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_KuuCalcParams PRIMARY KEY (UID),
  CONSTRAINT CK_KCP_1 CHECK (Aasta BETWEEN 1 AND 9999),
  CONSTRAINT CK_KCP_2 CHECK (Kuu BETWEEN 1 AND 12),
  CONSTRAINT CK_KCP_3 CHECK (UID = Aasta * 100 + Kuu)
);

/* TAB_PyhaLiik: holiday kinds */
CREATE TABLE TAB_PyhaLiik (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_PyhaLiik PRIMARY KEY (UID)
);

/* TAB_PyhaCalcAlgo: holiday date rules (FncName: the generated procedure) */
CREATE TABLE TAB_PyhaCalcAlgo (
  UID INTEGER NOT NULL,
  FncName VARCHAR(31),
  Liik VARCHAR(31),
  Kuu INTEGER,
  Paevi INTEGER,
  Param INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_PyhaCalcAlgo PRIMARY KEY (UID)
);

/* TAB_Pyhad: holidays */
CREATE TABLE TAB_Pyhad (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  Liik INTEGER,
  AlgAasta INTEGER,
  LopAasta INTEGER,
  Kuu INTEGER,
  Paev INTEGER,
  CalcAlgo INTEGER,
  Lyhendab CHAR(1) DEFAULT 'F' CHECK (Lyhendab IN ('T','F')),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Pyhad PRIMARY KEY (UID)
);

/* TAB_REP_Kategooria: report categories (UID = preset ID) */
CREATE TABLE TAB_REP_Kategooria (
  UID INTEGER NOT NULL,
  Name VARCHAR(100),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_REP_Kategooria PRIMARY KEY (UID)
);

/* TAB_REP_Aruanne: report definitions (UID = preset ID) */
CREATE TABLE TAB_REP_Aruanne (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  Kateg INTEGER,
  DBVer INTEGER,
  DataSrc VARCHAR(31),
  Tyyp VARCHAR(31),
  PrgVer VARCHAR(20),
  RepVer INTEGER,
  QParams BLOB SUB_TYPE 0,
  Query BLOB SUB_TYPE 0,
  VarMap BLOB SUB_TYPE 0,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_REP_Aruanne PRIMARY KEY (UID)
);

/* TAB_REP_Item: files of a report package (UID = preset ID) */
CREATE TABLE TAB_REP_Item (
  UID INTEGER NOT NULL,
  Report INTEGER NOT NULL,
  Name VARCHAR(100),
  Item BLOB SUB_TYPE 0,
  Setup BLOB SUB_TYPE 0,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_REP_Item PRIMARY KEY (UID)
);

/* TAB_REP_Roles: roles allowed to run a report (rows added without UID get one) */
CREATE TABLE TAB_REP_Roles (
  UID INTEGER NOT NULL,
  Report INTEGER NOT NULL,
  Roll INTEGER NOT NULL,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_REP_Roles PRIMARY KEY (UID)
);

/* TAB_REP_Usr_Params: saved report settings of a user */
CREATE TABLE TAB_REP_Usr_Params (
  UID INTEGER NOT NULL,
  UserID INTEGER NOT NULL,
  Report INTEGER NOT NULL,
  Setup BLOB SUB_TYPE 0,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_REP_Usr_Params PRIMARY KEY (UID)
);

/* TAB_Filter: saved view filters (Kasutaja NULL: visible to all users) */
CREATE TABLE TAB_Filter (
  UID INTEGER NOT NULL,
  Nimi VARCHAR(100),
  Paring BLOB SUB_TYPE 0,
  Kasutaja INTEGER,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_Filter PRIMARY KEY (UID)
);

/* --- Logs (no foreign keys: a log row outlives what it records) --- */

/* SYS_Logi_Loginout: logins and logouts (Tegevus 1 login, 2 logout) */
CREATE TABLE SYS_Logi_Loginout (
  UID INTEGER NOT NULL,
  UserID INTEGER,
  ConID BIGINT,
  ClientIP VARCHAR(255),
  Tegevus SMALLINT,
  Hetk TIMESTAMP,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_SYS_Logi_Loginout PRIMARY KEY (UID)
);

/* SYS_Logi_Graafik: schedule changes written by the schedule-log triggers (Toiming I/U/D) */
CREATE TABLE SYS_Logi_Graafik (
  UID INTEGER NOT NULL,
  Tabel VARCHAR(31),
  RowUID INTEGER,
  Toiming CHAR(1),
  Graafik INTEGER,
  Tooleping INTEGER,
  Kuupaev DATE,
  Vanad VARCHAR(1000),
  Uued VARCHAR(1000),
  Kasutaja VARCHAR(63),
  ConID BIGINT,
  Hetk TIMESTAMP,
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_SYS_Logi_Graafik PRIMARY KEY (UID),
  CONSTRAINT CK_LGR_1 CHECK (Toiming IN ('I','U','D'))
);

COMMIT WORK;

/* ==========================================================================
   Number of activities of a schedule item, read by the item list load
   ========================================================================== */

ALTER TABLE TAB_Graafik ADD Tegevusi COMPUTED BY
  ((SELECT COUNT(*) FROM TAB_GrPaevaTood A WHERE A.Graafik = TAB_Graafik.UID));
ALTER TABLE TAB_PlaanGraafik ADD Tegevusi COMPUTED BY
  ((SELECT COUNT(*) FROM TAB_PlaanGrTood A WHERE A.Graafik = TAB_PlaanGraafik.UID));
COMMIT WORK;

/* ==========================================================================
   Foreign keys
   Deleting a row still in use fails with the foreign-key error. CASCADE only where
   the child rows belong to the parent (activities of an item, days of a regime,
   members of a team, ...) and the parent's save or delete does not remove them
   itself; SET NULL for the regime day a schedule row was composed from.
   ========================================================================== */

ALTER TABLE TAB_Tooliik ADD CONSTRAINT FK_TLK_Tasuliik FOREIGN KEY (Tasuliik) REFERENCES TAB_Tasuliik (UID);
ALTER TABLE TAB_Projekt ADD CONSTRAINT FK_PRJ_Projekt FOREIGN KEY (Projekt) REFERENCES TAB_Projekt (UID);
ALTER TABLE TAB_Tooleping ADD CONSTRAINT FK_TLP_Tooline FOREIGN KEY (Tooline) REFERENCES TAB_Tootaja (UID);
ALTER TABLE TAB_Tooleping ADD CONSTRAINT FK_TLP_Amet FOREIGN KEY (Amet) REFERENCES TAB_Amet (UID);
ALTER TABLE TAB_Tooleping ADD CONSTRAINT FK_TLP_Allyksus FOREIGN KEY (Allyksus) REFERENCES TAB_Allyksus (UID);
ALTER TABLE TAB_Tooleping ADD CONSTRAINT FK_TLP_Osakond FOREIGN KEY (Osakond) REFERENCES TAB_Osakond (UID);
ALTER TABLE TAB_Tooleping ADD CONSTRAINT FK_TLP_Projekt FOREIGN KEY (Projekt) REFERENCES TAB_Projekt (UID);
ALTER TABLE TAB_Tooleping ADD CONSTRAINT FK_TLP_TooHLiik FOREIGN KEY (TooHLiik) REFERENCES TAB_TootundideMeetod (UID);
ALTER TABLE TAB_Tooleping ADD CONSTRAINT FK_TLP_PrevTLep FOREIGN KEY (PrevTLep) REFERENCES TAB_Tooleping (UID);
ALTER TABLE TAB_Team ADD CONSTRAINT FK_TEM_Boss FOREIGN KEY (Boss) REFERENCES TAB_Tooleping (UID);
ALTER TABLE TAB_TeamMembers ADD CONSTRAINT FK_TMM_Team FOREIGN KEY (Team) REFERENCES TAB_Team (UID) ON DELETE CASCADE;
ALTER TABLE TAB_TeamMembers ADD CONSTRAINT FK_TMM_Tooleping FOREIGN KEY (Tooleping) REFERENCES TAB_Tooleping (UID);
ALTER TABLE TAB_AnalGrItem ADD CONSTRAINT FK_AGI_Grupp FOREIGN KEY (Grupp) REFERENCES TAB_AnalGrupp (UID) ON DELETE CASCADE;
ALTER TABLE TAB_AnalGrItem ADD CONSTRAINT FK_AGI_Kood FOREIGN KEY (Kood) REFERENCES TAB_Analkood (UID);
ALTER TABLE TAB_TLTunnused ADD CONSTRAINT FK_TLT_Tooleping FOREIGN KEY (Tooleping) REFERENCES TAB_Tooleping (UID) ON DELETE CASCADE;
ALTER TABLE TAB_TLTunnused ADD CONSTRAINT FK_TLT_Tunnus FOREIGN KEY (Tunnus) REFERENCES TAB_TLTunnuseLiik (UID);
ALTER TABLE TAB_TLExAY ADD CONSTRAINT FK_TXA_Tooleping FOREIGN KEY (Tooleping) REFERENCES TAB_Tooleping (UID) ON DELETE CASCADE;
ALTER TABLE TAB_TLExAY ADD CONSTRAINT FK_TXA_Allyksus FOREIGN KEY (Allyksus) REFERENCES TAB_Allyksus (UID);
ALTER TABLE TAB_TsooniUksed ADD CONSTRAINT FK_TZU_TsoonA FOREIGN KEY (TsoonA) REFERENCES TAB_Tootsoon (UID);
ALTER TABLE TAB_TsooniUksed ADD CONSTRAINT FK_TZU_TsoonB FOREIGN KEY (TsoonB) REFERENCES TAB_Tootsoon (UID);
ALTER TABLE TAB_Vahetus ADD CONSTRAINT FK_VHT_Liik FOREIGN KEY (Liik) REFERENCES TAB_VahetuseLiik (UID);
ALTER TABLE TAB_SisestusRutiin ADD CONSTRAINT FK_SRU_Vahetus FOREIGN KEY (Vahetus) REFERENCES TAB_Vahetus (UID);
ALTER TABLE TAB_SisestusRutiiniToo ADD CONSTRAINT FK_SRT_Rutiin FOREIGN KEY (Rutiin) REFERENCES TAB_SisestusRutiin (UID) ON DELETE CASCADE;
ALTER TABLE TAB_SisestusRutiiniToo ADD CONSTRAINT FK_SRT_Tegevus FOREIGN KEY (Tegevus) REFERENCES TAB_Tooliik (UID);
ALTER TABLE TAB_SisestusRutiiniToo ADD CONSTRAINT FK_SRT_Tasuliik FOREIGN KEY (Tasuliik) REFERENCES TAB_Tasuliik (UID);
ALTER TABLE TAB_SisestusRutiiniToo ADD CONSTRAINT FK_SRT_Allyksus FOREIGN KEY (Allyksus) REFERENCES TAB_Allyksus (UID);
ALTER TABLE TAB_SisestusRutiiniToo ADD CONSTRAINT FK_SRT_Projekt FOREIGN KEY (Projekt) REFERENCES TAB_Projekt (UID);
ALTER TABLE TAB_SisestusRutiiniToo ADD CONSTRAINT FK_SRT_Osakond FOREIGN KEY (Osakond) REFERENCES TAB_Osakond (UID);
ALTER TABLE TAB_TyypGrPaev ADD CONSTRAINT FK_TGP_Graafik FOREIGN KEY (Graafik) REFERENCES TAB_Tyypgraafik (UID) ON DELETE CASCADE;
ALTER TABLE TAB_TyypGrPaev ADD CONSTRAINT FK_TGP_Vahetus_E FOREIGN KEY (Vahetus_E) REFERENCES TAB_Vahetus (UID);
ALTER TABLE TAB_TyypGrPaev ADD CONSTRAINT FK_TGP_Vahetus_T FOREIGN KEY (Vahetus_T) REFERENCES TAB_Vahetus (UID);
ALTER TABLE TAB_TyypGrPaev ADD CONSTRAINT FK_TGP_Vahetus_K FOREIGN KEY (Vahetus_K) REFERENCES TAB_Vahetus (UID);
ALTER TABLE TAB_TyypGrPaev ADD CONSTRAINT FK_TGP_Vahetus_N FOREIGN KEY (Vahetus_N) REFERENCES TAB_Vahetus (UID);
ALTER TABLE TAB_TyypGrPaev ADD CONSTRAINT FK_TGP_Vahetus_R FOREIGN KEY (Vahetus_R) REFERENCES TAB_Vahetus (UID);
ALTER TABLE TAB_TyypGrPaev ADD CONSTRAINT FK_TGP_Vahetus_L FOREIGN KEY (Vahetus_L) REFERENCES TAB_Vahetus (UID);
ALTER TABLE TAB_TyypGrPaev ADD CONSTRAINT FK_TGP_Vahetus_P FOREIGN KEY (Vahetus_P) REFERENCES TAB_Vahetus (UID);
ALTER TABLE TAB_TyypGrPaev ADD CONSTRAINT FK_TGP_Vahetus_H FOREIGN KEY (Vahetus_H) REFERENCES TAB_Vahetus (UID);
ALTER TABLE TAB_TyypGrPaevaTood ADD CONSTRAINT FK_TGT_Tegevus FOREIGN KEY (Tegevus) REFERENCES TAB_Tooliik (UID);
ALTER TABLE TAB_TyypGrPaevaTood ADD CONSTRAINT FK_TGT_Tasuliik FOREIGN KEY (Tasuliik) REFERENCES TAB_Tasuliik (UID);
ALTER TABLE TAB_TyypGrPaevaTood ADD CONSTRAINT FK_TGT_GrPaev FOREIGN KEY (GrPaev) REFERENCES TAB_TyypGrPaev (UID) ON DELETE CASCADE;
ALTER TABLE TAB_TyypPaev ADD CONSTRAINT FK_TPV_Vahetus FOREIGN KEY (Vahetus) REFERENCES TAB_Vahetus (UID);
ALTER TABLE TAB_TyypPaevaTood ADD CONSTRAINT FK_TPT_Tegevus FOREIGN KEY (Tegevus) REFERENCES TAB_Tooliik (UID);
ALTER TABLE TAB_TyypPaevaTood ADD CONSTRAINT FK_TPT_Tasuliik FOREIGN KEY (Tasuliik) REFERENCES TAB_Tasuliik (UID);
ALTER TABLE TAB_TyypPaevaTood ADD CONSTRAINT FK_TPT_Paev FOREIGN KEY (Paev) REFERENCES TAB_TyypPaev (UID) ON DELETE CASCADE;
ALTER TABLE TAB_TyypPTAnal ADD CONSTRAINT FK_TPA_TyypPToo FOREIGN KEY (TyypPToo) REFERENCES TAB_TyypPaevaTood (UID) ON DELETE CASCADE;
ALTER TABLE TAB_TyypPTAnal ADD CONSTRAINT FK_TPA_AnalKood FOREIGN KEY (AnalKood) REFERENCES TAB_Analkood (UID);
ALTER TABLE TAB_TyypPLTasud ADD CONSTRAINT FK_TPL_TyypPaev FOREIGN KEY (TyypPaev) REFERENCES TAB_TyypPaev (UID) ON DELETE CASCADE;
ALTER TABLE TAB_TyypPLTasud ADD CONSTRAINT FK_TPL_Allyksus FOREIGN KEY (Allyksus) REFERENCES TAB_Allyksus (UID);
ALTER TABLE TAB_TyypPLTasud ADD CONSTRAINT FK_TPL_Projekt FOREIGN KEY (Projekt) REFERENCES TAB_Projekt (UID);
ALTER TABLE TAB_TyypPLTasud ADD CONSTRAINT FK_TPL_Lisatasu FOREIGN KEY (Lisatasu) REFERENCES TAB_Lisatasu (UID);
ALTER TABLE TAB_GraafikuLukk ADD CONSTRAINT FK_GRL_Tooline FOREIGN KEY (UID) REFERENCES TAB_Tootaja (UID) ON DELETE CASCADE;
ALTER TABLE TAB_Graafik ADD CONSTRAINT FK_GRF_Vahetus FOREIGN KEY (Vahetus) REFERENCES TAB_Vahetus (UID);
ALTER TABLE TAB_Graafik ADD CONSTRAINT FK_GRF_Tooleping FOREIGN KEY (Tooleping) REFERENCES TAB_Tooleping (UID);
ALTER TABLE TAB_Graafik ADD CONSTRAINT FK_GRF_Mustand FOREIGN KEY (Mustand) REFERENCES TAB_TyypGrPaev (UID) ON DELETE SET NULL;
ALTER TABLE TAB_GrPaevaTood ADD CONSTRAINT FK_GPT_Tegevus FOREIGN KEY (Tegevus) REFERENCES TAB_Tooliik (UID);
ALTER TABLE TAB_GrPaevaTood ADD CONSTRAINT FK_GPT_Graafik FOREIGN KEY (Graafik) REFERENCES TAB_Graafik (UID) ON DELETE CASCADE;
ALTER TABLE TAB_GrPaevaTood ADD CONSTRAINT FK_GPT_Projekt FOREIGN KEY (Projekt) REFERENCES TAB_Projekt (UID);
ALTER TABLE TAB_GrPaevaTood ADD CONSTRAINT FK_GPT_Allyksus FOREIGN KEY (Allyksus) REFERENCES TAB_Allyksus (UID);
ALTER TABLE TAB_GrPaevaTood ADD CONSTRAINT FK_GPT_Osakond FOREIGN KEY (Osakond) REFERENCES TAB_Osakond (UID);
ALTER TABLE TAB_GrPaevaTood ADD CONSTRAINT FK_GPT_Tasuliik FOREIGN KEY (Tasuliik) REFERENCES TAB_Tasuliik (UID);
ALTER TABLE TAB_GrAnalyytika ADD CONSTRAINT FK_GTA_Tegevus FOREIGN KEY (Tegevus) REFERENCES TAB_GrPaevaTood (UID) ON DELETE CASCADE;
ALTER TABLE TAB_GrAnalyytika ADD CONSTRAINT FK_GTA_AnalKood FOREIGN KEY (AnalKood) REFERENCES TAB_Analkood (UID);
ALTER TABLE TAB_GrLisatasu ADD CONSTRAINT FK_GLT_Tooleping FOREIGN KEY (Tooleping) REFERENCES TAB_Tooleping (UID);
ALTER TABLE TAB_GrLisatasu ADD CONSTRAINT FK_GLT_Allyksus FOREIGN KEY (Allyksus) REFERENCES TAB_Allyksus (UID);
ALTER TABLE TAB_GrLisatasu ADD CONSTRAINT FK_GLT_Projekt FOREIGN KEY (Projekt) REFERENCES TAB_Projekt (UID);
ALTER TABLE TAB_GrLisatasu ADD CONSTRAINT FK_GLT_Lisatasu FOREIGN KEY (Lisatasu) REFERENCES TAB_Lisatasu (UID);
ALTER TABLE TAB_PlaanGraafik ADD CONSTRAINT FK_PGR_Vahetus FOREIGN KEY (Vahetus) REFERENCES TAB_Vahetus (UID);
ALTER TABLE TAB_PlaanGraafik ADD CONSTRAINT FK_PGR_Tooleping FOREIGN KEY (Tooleping) REFERENCES TAB_Tooleping (UID);
ALTER TABLE TAB_PlaanGrTood ADD CONSTRAINT FK_PGT_Tegevus FOREIGN KEY (Tegevus) REFERENCES TAB_Tooliik (UID);
ALTER TABLE TAB_PlaanGrTood ADD CONSTRAINT FK_PGT_Graafik FOREIGN KEY (Graafik) REFERENCES TAB_PlaanGraafik (UID) ON DELETE CASCADE;
ALTER TABLE TAB_PlaanGrTood ADD CONSTRAINT FK_PGT_Projekt FOREIGN KEY (Projekt) REFERENCES TAB_Projekt (UID);
ALTER TABLE TAB_PlaanGrTood ADD CONSTRAINT FK_PGT_Allyksus FOREIGN KEY (Allyksus) REFERENCES TAB_Allyksus (UID);
ALTER TABLE TAB_PlaanGrTood ADD CONSTRAINT FK_PGT_Osakond FOREIGN KEY (Osakond) REFERENCES TAB_Osakond (UID);
ALTER TABLE TAB_PlaanGrTood ADD CONSTRAINT FK_PGT_Tasuliik FOREIGN KEY (Tasuliik) REFERENCES TAB_Tasuliik (UID);
ALTER TABLE TAB_PlaanGrAnal ADD CONSTRAINT FK_PGA_Tegevus FOREIGN KEY (Tegevus) REFERENCES TAB_PlaanGrTood (UID) ON DELETE CASCADE;
ALTER TABLE TAB_PlaanGrAnal ADD CONSTRAINT FK_PGA_AnalKood FOREIGN KEY (AnalKood) REFERENCES TAB_Analkood (UID);
ALTER TABLE TAB_ActionLogi ADD CONSTRAINT FK_ALG_Tooleping FOREIGN KEY (Tooleping) REFERENCES TAB_Tooleping (UID);
ALTER TABLE TAB_KuuAYPlaan ADD CONSTRAINT FK_KAP_Allyksus FOREIGN KEY (Allyksus) REFERENCES TAB_Allyksus (UID);
ALTER TABLE TAB_TLKuuNormH ADD CONSTRAINT FK_TKN_Tooleping FOREIGN KEY (Tooleping) REFERENCES TAB_Tooleping (UID);
ALTER TABLE TAB_TsooniTegevusMap ADD CONSTRAINT FK_TZM_Tsoon FOREIGN KEY (Tsoon) REFERENCES TAB_Tootsoon (UID);
ALTER TABLE TAB_TsooniTegevusMap ADD CONSTRAINT FK_TZM_Tegevus FOREIGN KEY (Tegevus) REFERENCES TAB_Tooliik (UID);
ALTER TABLE TAB_TsooniTegevusMap ADD CONSTRAINT FK_TZM_Tasuliik FOREIGN KEY (Tasuliik) REFERENCES TAB_Tasuliik (UID);
ALTER TABLE TAB_TsooniTegevusMap ADD CONSTRAINT FK_TZM_Allyksus FOREIGN KEY (Allyksus) REFERENCES TAB_Allyksus (UID);
ALTER TABLE TAB_TsooniTegevusMap ADD CONSTRAINT FK_TZM_Osakond FOREIGN KEY (Osakond) REFERENCES TAB_Osakond (UID);
ALTER TABLE TAB_TsooniTegevusMap ADD CONSTRAINT FK_TZM_Projekt FOREIGN KEY (Projekt) REFERENCES TAB_Projekt (UID);
ALTER TABLE TAB_TsooniTegevusMap ADD CONSTRAINT FK_TZM_FAllyksus FOREIGN KEY (FAllyksus) REFERENCES TAB_Allyksus (UID);
ALTER TABLE TAB_TsooniTegevusMap ADD CONSTRAINT FK_TZM_FOsakond FOREIGN KEY (FOsakond) REFERENCES TAB_Osakond (UID);
ALTER TABLE TAB_TsooniTegevusMap ADD CONSTRAINT FK_TZM_FAmet FOREIGN KEY (FAmet) REFERENCES TAB_Amet (UID);
ALTER TABLE TAB_TsooniTegevusMap ADD CONSTRAINT FK_TZM_FTooline FOREIGN KEY (FTooline) REFERENCES TAB_Tootaja (UID);
ALTER TABLE TAB_TsooniTegevusMap ADD CONSTRAINT FK_TZM_FTooleping FOREIGN KEY (FTooleping) REFERENCES TAB_Tooleping (UID);
ALTER TABLE TAB_TsooniTegevusAnal ADD CONSTRAINT FK_TZA_Tegevus FOREIGN KEY (Tegevus) REFERENCES TAB_TsooniTegevusMap (UID) ON DELETE CASCADE;
ALTER TABLE TAB_TsooniTegevusAnal ADD CONSTRAINT FK_TZA_AnalKood FOREIGN KEY (AnalKood) REFERENCES TAB_Analkood (UID);
ALTER TABLE SYS_UsrR_Allyksus ADD CONSTRAINT FK_URA_UserID FOREIGN KEY (UserID) REFERENCES SYS_WEX_Users (UID) ON DELETE CASCADE;
ALTER TABLE SYS_UsrR_Allyksus ADD CONSTRAINT FK_URA_Allyksus FOREIGN KEY (Allyksus) REFERENCES TAB_Allyksus (UID) ON DELETE CASCADE;
ALTER TABLE SYS_UsrR_Osakond ADD CONSTRAINT FK_URO_UserID FOREIGN KEY (UserID) REFERENCES SYS_WEX_Users (UID) ON DELETE CASCADE;
ALTER TABLE SYS_UsrR_Osakond ADD CONSTRAINT FK_URO_Osakond FOREIGN KEY (Osakond) REFERENCES TAB_Osakond (UID) ON DELETE CASCADE;
ALTER TABLE SYS_ParamUsr ADD CONSTRAINT FK_PUS_UserID FOREIGN KEY (UserID) REFERENCES SYS_WEX_Users (UID) ON DELETE CASCADE;
ALTER TABLE TAB_Pyhad ADD CONSTRAINT FK_PYH_Liik FOREIGN KEY (Liik) REFERENCES TAB_PyhaLiik (UID);
ALTER TABLE TAB_Pyhad ADD CONSTRAINT FK_PYH_CalcAlgo FOREIGN KEY (CalcAlgo) REFERENCES TAB_PyhaCalcAlgo (UID);
ALTER TABLE TAB_REP_Aruanne ADD CONSTRAINT FK_RAR_Kateg FOREIGN KEY (Kateg) REFERENCES TAB_REP_Kategooria (UID);
ALTER TABLE TAB_REP_Item ADD CONSTRAINT FK_RIT_Report FOREIGN KEY (Report) REFERENCES TAB_REP_Aruanne (UID) ON DELETE CASCADE;
ALTER TABLE TAB_REP_Roles ADD CONSTRAINT FK_RRO_Report FOREIGN KEY (Report) REFERENCES TAB_REP_Aruanne (UID) ON DELETE CASCADE;
ALTER TABLE TAB_REP_Roles ADD CONSTRAINT FK_RRO_Roll FOREIGN KEY (Roll) REFERENCES SYS_Rollid (UID);
ALTER TABLE TAB_REP_Usr_Params ADD CONSTRAINT FK_RUP_UserID FOREIGN KEY (UserID) REFERENCES SYS_WEX_Users (UID) ON DELETE CASCADE;
ALTER TABLE TAB_REP_Usr_Params ADD CONSTRAINT FK_RUP_Report FOREIGN KEY (Report) REFERENCES TAB_REP_Aruanne (UID) ON DELETE CASCADE;
ALTER TABLE TAB_Filter ADD CONSTRAINT FK_FLT_Kasutaja FOREIGN KEY (Kasutaja) REFERENCES SYS_WEX_Users (UID) ON DELETE CASCADE;
COMMIT WORK;

/* ==========================================================================
   Unique keys and indexes for the program's queries
   ========================================================================== */

ALTER TABLE TAB_TLTunnused ADD CONSTRAINT UQ_TLT_Tunnus UNIQUE (Tooleping, Tunnus);
ALTER TABLE TAB_KuuAYPlaan ADD CONSTRAINT UQ_KAP_Kuu UNIQUE (Allyksus, Aasta, Kuu);
ALTER TABLE TAB_TLKuuNormH ADD CONSTRAINT UQ_TKN_Kuu UNIQUE (Tooleping, Aasta, Kuu);
ALTER TABLE SYS_ParamSys ADD CONSTRAINT UQ_PSY_Name UNIQUE (Name);
ALTER TABLE SYS_ParamUsr ADD CONSTRAINT UQ_PUS_Name UNIQUE (UserID, Name);
ALTER TABLE TAB_REP_Roles ADD CONSTRAINT UQ_RRO_Roll UNIQUE (Report, Roll);
ALTER TABLE TAB_REP_Usr_Params ADD CONSTRAINT UQ_RUP_Report UNIQUE (UserID, Report);
/* A regime's day numbers are its order: two saves from two workstations must not store one twice */
ALTER TABLE TAB_TyypGrPaev ADD CONSTRAINT UQ_TGP_Paev UNIQUE (Graafik, Paev);
CREATE INDEX IX_TTJ_Nimi ON TAB_Tootaja (Perenimi, Eesnimi);
CREATE INDEX IX_TTJ_Isikukood ON TAB_Tootaja (Isikukood);
CREATE INDEX IX_TTJ_ExtID ON TAB_Tootaja (ExtID);
CREATE INDEX IX_TLP_Alates ON TAB_Tooleping (Alates);
CREATE INDEX IX_TLP_Kuni ON TAB_Tooleping (Kuni);
CREATE INDEX IX_TLP_ExtID ON TAB_Tooleping (ExtID);
CREATE INDEX IX_VHT_Tahis ON TAB_Vahetus (Tahis);
CREATE INDEX IX_GRF_Leping ON TAB_Graafik (Tooleping, Kuupaev);
CREATE INDEX IX_GRF_Kuupaev ON TAB_Graafik (Kuupaev);
CREATE INDEX IX_GLT_Leping ON TAB_GrLisatasu (Tooleping, Kuupaev);
CREATE INDEX IX_GLT_Kuupaev ON TAB_GrLisatasu (Kuupaev);
CREATE INDEX IX_PGR_Leping ON TAB_PlaanGraafik (Tooleping, Kuupaev);
CREATE INDEX IX_PGR_Kuupaev ON TAB_PlaanGraafik (Kuupaev);
CREATE INDEX IX_ALG_Hetk ON TAB_ActionLogi (Tooleping, ActHetk);
CREATE INDEX IX_TZL_Changed ON TAB_TsooniLog (Changed);
CREATE INDEX IX_TZL_Kaart ON TAB_TsooniLog (Kaart, ActHetk);
CREATE INDEX IX_USR_UserName ON SYS_WEX_Users (UserName);
/* Login names are the server's, which knows no case: one user a name whatever its letters' case */
CREATE UNIQUE INDEX UQ_USR_UserName ON SYS_WEX_Users COMPUTED BY (UPPER(CAST(UserName AS VARCHAR(63) CHARACTER SET UTF8)));
CREATE INDEX IX_KCP_Kuupaev ON TAB_KuuCalcParams (Kuupaev);
CREATE INDEX IX_LLI_Hetk ON SYS_Logi_Loginout (Hetk);
CREATE INDEX IX_LGR_Leping ON SYS_Logi_Graafik (Tooleping, Kuupaev);
CREATE INDEX IX_LGR_Hetk ON SYS_Logi_Graafik (Hetk);
/* A register name is unique without regard to case: the name check folds the names as these indexes hold them. */
CREATE INDEX IX_Amet_UNimi ON TAB_Amet COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_VahetuseLiik_UNimi ON TAB_VahetuseLiik COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_Tooliik_UNimi ON TAB_Tooliik COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_Allyksus_UNimi ON TAB_Allyksus COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_Osakond_UNimi ON TAB_Osakond COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_Lisatasu_UNimi ON TAB_Lisatasu COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_Projekt_UNimi ON TAB_Projekt COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_Team_UNimi ON TAB_Team COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_Tasuliik_UNimi ON TAB_Tasuliik COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_Analkood_UNimi ON TAB_Analkood COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_AnalGrupp_UNimi ON TAB_AnalGrupp COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_TLTunnuseLiik_UNimi ON TAB_TLTunnuseLiik COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_Tootsoon_UNimi ON TAB_Tootsoon COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_TsooniUksed_UNimi ON TAB_TsooniUksed COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_SisestusRutiin_UNimi ON TAB_SisestusRutiin COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_TootundideMeetod_UNimi ON TAB_TootundideMeetod COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_StdImport_UNimi ON TAB_StdImport COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_Tyypgraafik_UNimi ON TAB_Tyypgraafik COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_TyypPaev_UNimi ON TAB_TyypPaev COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_TsooniLogBatch_UNimi ON TAB_TsooniLogBatch COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_PyhaLiik_UNimi ON TAB_PyhaLiik COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_Pyhad_UNimi ON TAB_Pyhad COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_Filter_UNimi ON TAB_Filter COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_Rollid_UNimi ON SYS_Rollid COMPUTED BY (UPPER(CAST(Name AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_Vahetus_UNimi ON TAB_Vahetus COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_REP_Kategooria_UNimi ON TAB_REP_Kategooria COMPUTED BY (UPPER(CAST(Name AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_REP_Aruanne_UNimi ON TAB_REP_Aruanne COMPUTED BY (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_REP_Item_UNimi ON TAB_REP_Item COMPUTED BY (UPPER(CAST(Name AS VARCHAR(100) CHARACTER SET UTF8)));
/* An employee's personal code and payroll code are checked the same way. */
CREATE INDEX IX_Tootaja_UIsikukood ON TAB_Tootaja COMPUTED BY (UPPER(CAST(Isikukood AS VARCHAR(100) CHARACTER SET UTF8)));
CREATE INDEX IX_Tootaja_UExtID ON TAB_Tootaja COMPUTED BY (UPPER(CAST(ExtID AS VARCHAR(100) CHARACTER SET UTF8)));
COMMIT WORK;

/* ==========================================================================
   Exceptions
   ========================================================================== */

CREATE EXCEPTION EXP_UM 'Tundmatu operatsioon';
COMMIT WORK;

/* ==========================================================================
   Change time: inserts that do not give Changed and every update get the
   current time
   ========================================================================== */

SET TERM ^ ;

/* The first day of a month. The year is written with four digits: the database
   reads a year of one or two digits as one of the nearest century */
CREATE FUNCTION KuuEsimene (Aasta INTEGER, Kuu INTEGER) RETURNS DATE
AS
BEGIN
  RETURN CAST(LPAD(Aasta, 4, '0') || '-' || Kuu || '-1' AS DATE);
END^

/* The number of days of a month; December is counted by hand, since the month
   after December 9999 does not exist */
CREATE FUNCTION KuuPikkus (Aasta INTEGER, Kuu INTEGER) RETURNS INTEGER
AS
BEGIN
  IF (Kuu = 12) THEN
    RETURN 31;
  RETURN EXTRACT(DAY FROM DATEADD(1 MONTH TO KuuEsimene(Aasta, Kuu)) - 1);
END^

CREATE TRIGGER TAB_Amet_BIU FOR TAB_Amet ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_VahetuseLiik_BIU FOR TAB_VahetuseLiik ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Tasuliik_BIU FOR TAB_Tasuliik ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Tooliik_BIU FOR TAB_Tooliik ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Tootaja_BIU FOR TAB_Tootaja ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Allyksus_BIU FOR TAB_Allyksus ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Osakond_BIU FOR TAB_Osakond ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Lisatasu_BIU FOR TAB_Lisatasu ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Projekt_BIU FOR TAB_Projekt ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TootundideMeetod_BIU FOR TAB_TootundideMeetod ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Tooleping_BIU FOR TAB_Tooleping ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Team_BIU FOR TAB_Team ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TeamMembers_BIU FOR TAB_TeamMembers ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Analkood_BIU FOR TAB_Analkood ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_AnalGrupp_BIU FOR TAB_AnalGrupp ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_AnalGrItem_BIU FOR TAB_AnalGrItem ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TLTunnuseLiik_BIU FOR TAB_TLTunnuseLiik ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TLTunnused_BIU FOR TAB_TLTunnused ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (INSERTING AND NEW.UID IS NULL) THEN NEW.UID = GEN_ID(GEN_TAB_TLTunnused, 1);
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TLExAY_BIU FOR TAB_TLExAY ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Tootsoon_BIU FOR TAB_Tootsoon ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TsooniUksed_BIU FOR TAB_TsooniUksed ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Vahetus_BIU FOR TAB_Vahetus ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_SisestusRutiin_BIU FOR TAB_SisestusRutiin ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_SisestusRutiiniToo_BIU FOR TAB_SisestusRutiiniToo ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_StdImport_BIU FOR TAB_StdImport ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Tyypgraafik_BIU FOR TAB_Tyypgraafik ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TyypGrPaev_BIU FOR TAB_TyypGrPaev ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TyypGrPaevaTood_BIU FOR TAB_TyypGrPaevaTood ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TyypPaev_BIU FOR TAB_TyypPaev ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TyypPaevaTood_BIU FOR TAB_TyypPaevaTood ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TyypPTAnal_BIU FOR TAB_TyypPTAnal ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TyypPLTasud_BIU FOR TAB_TyypPLTasud ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Graafik_BIU FOR TAB_Graafik ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_GrPaevaTood_BIU FOR TAB_GrPaevaTood ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_GrAnalyytika_BIU FOR TAB_GrAnalyytika ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_GrLisatasu_BIU FOR TAB_GrLisatasu ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_PlaanGraafik_BIU FOR TAB_PlaanGraafik ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_PlaanGrTood_BIU FOR TAB_PlaanGrTood ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_PlaanGrAnal_BIU FOR TAB_PlaanGrAnal ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_ActionLogi_BIU FOR TAB_ActionLogi ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_KuuAYPlaan_BIU FOR TAB_KuuAYPlaan ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TLKuuNormH_BIU FOR TAB_TLKuuNormH ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TsooniTegevusMap_BIU FOR TAB_TsooniTegevusMap ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TsooniTegevusAnal_BIU FOR TAB_TsooniTegevusAnal ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TsooniLogBatch_BIU FOR TAB_TsooniLogBatch ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_TsooniLog_BIU FOR TAB_TsooniLog ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER SYS_WEX_Users_BIU FOR SYS_WEX_Users ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER SYS_Rollid_BIU FOR SYS_Rollid ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER SYS_UsrR_Allyksus_BIU FOR SYS_UsrR_Allyksus ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER SYS_UsrR_Osakond_BIU FOR SYS_UsrR_Osakond ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER SYS_ParamSys_BIU FOR SYS_ParamSys ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER SYS_ParamUsr_BIU FOR SYS_ParamUsr ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_KuuCalcParams_BIU FOR TAB_KuuCalcParams ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (NEW.UID IS NULL) THEN NEW.UID = NEW.Aasta * 100 + NEW.Kuu;
  IF (NEW.Aasta BETWEEN 1 AND 9999 AND NEW.Kuu BETWEEN 1 AND 12) THEN
    NEW.Kuupaev = KuuEsimene(NEW.Aasta, NEW.Kuu);
  ELSE
    NEW.Kuupaev = NULL;
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_PyhaLiik_BIU FOR TAB_PyhaLiik ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_PyhaCalcAlgo_BIU FOR TAB_PyhaCalcAlgo ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Pyhad_BIU FOR TAB_Pyhad ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_REP_Kategooria_BIU FOR TAB_REP_Kategooria ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_REP_Aruanne_BIU FOR TAB_REP_Aruanne ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_REP_Item_BIU FOR TAB_REP_Item ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_REP_Roles_BIU FOR TAB_REP_Roles ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (INSERTING AND NEW.UID IS NULL) THEN NEW.UID = GEN_ID(GEN_TAB_REP_Roles, 1);
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_REP_Usr_Params_BIU FOR TAB_REP_Usr_Params ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER TAB_Filter_BIU FOR TAB_Filter ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER SYS_Logi_Loginout_BIU FOR SYS_Logi_Loginout ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER SYS_Logi_Graafik_BIU FOR SYS_Logi_Graafik ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

SET TERM ; ^
COMMIT WORK;

/* ==========================================================================
   Schedule-change log
   Gr_LogChange, GPT_LogChange, GTA_LogChange and GLT_LogChange write every change
   of schedule items, their activities, activity analytics and extra pays to
   SYS_Logi_Graafik. The settings switch all four together; the state of
   Gr_LogChange is the setting Logi_Graafik, off in a new database.
   ========================================================================== */

SET TERM ^ ;

CREATE TRIGGER Gr_LogChange FOR TAB_Graafik INACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 100 AS
DECLARE VARIABLE RowUID INTEGER;
DECLARE VARIABLE Graafik INTEGER;
DECLARE VARIABLE Tooleping INTEGER;
DECLARE VARIABLE Kuupaev DATE;
DECLARE VARIABLE Vanad VARCHAR(1000);
DECLARE VARIABLE Uued VARCHAR(1000);
BEGIN
  IF (DELETING) THEN RowUID = OLD.UID; ELSE RowUID = NEW.UID;
  Graafik = RowUID;
  IF (DELETING) THEN
  BEGIN
    Tooleping = OLD.Tooleping;
    Kuupaev = OLD.Kuupaev;
  END
  ELSE
  BEGIN
    Tooleping = NEW.Tooleping;
    Kuupaev = NEW.Kuupaev;
  END
  IF (NOT INSERTING) THEN
    Vanad = 'Kuupaev=' || COALESCE(CAST(OLD.Kuupaev AS VARCHAR(24)), '')
      || ';Vahetus=' || COALESCE(CAST(OLD.Vahetus AS VARCHAR(24)), '')
      || ';Tooleping=' || COALESCE(CAST(OLD.Tooleping AS VARCHAR(24)), '')
      || ';Mustand=' || COALESCE(CAST(OLD.Mustand AS VARCHAR(24)), '');
  IF (NOT DELETING) THEN
    Uued = 'Kuupaev=' || COALESCE(CAST(NEW.Kuupaev AS VARCHAR(24)), '')
      || ';Vahetus=' || COALESCE(CAST(NEW.Vahetus AS VARCHAR(24)), '')
      || ';Tooleping=' || COALESCE(CAST(NEW.Tooleping AS VARCHAR(24)), '')
      || ';Mustand=' || COALESCE(CAST(NEW.Mustand AS VARCHAR(24)), '');
  INSERT INTO SYS_Logi_Graafik (UID, Tabel, RowUID, Toiming, Graafik, Tooleping, Kuupaev,
    Vanad, Uued, Kasutaja, ConID, Hetk)
  VALUES (GEN_ID(GEN_SYS_Logi_Graafik, 1), 'TAB_Graafik', :RowUID,
    CASE WHEN INSERTING THEN 'I' WHEN UPDATING THEN 'U' ELSE 'D' END,
    :Graafik, :Tooleping, :Kuupaev, :Vanad, :Uued, CURRENT_USER, CURRENT_CONNECTION,
    CURRENT_TIMESTAMP);
END^

CREATE TRIGGER GPT_LogChange FOR TAB_GrPaevaTood INACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 100 AS
DECLARE VARIABLE RowUID INTEGER;
DECLARE VARIABLE Graafik INTEGER;
DECLARE VARIABLE Tooleping INTEGER;
DECLARE VARIABLE Kuupaev DATE;
DECLARE VARIABLE Vanad VARCHAR(1000);
DECLARE VARIABLE Uued VARCHAR(1000);
BEGIN
  IF (DELETING) THEN RowUID = OLD.UID; ELSE RowUID = NEW.UID;
  IF (DELETING) THEN Graafik = OLD.Graafik; ELSE Graafik = NEW.Graafik;
  IF (Graafik IS NOT NULL) THEN
    SELECT Tooleping, Kuupaev FROM TAB_Graafik WHERE UID = :Graafik INTO :Tooleping, :Kuupaev;
  IF (NOT INSERTING) THEN
    Vanad = 'Graafik=' || COALESCE(CAST(OLD.Graafik AS VARCHAR(24)), '')
      || ';Tegevus=' || COALESCE(CAST(OLD.Tegevus AS VARCHAR(24)), '')
      || ';AlgMin=' || COALESCE(CAST(OLD.AlgMin AS VARCHAR(24)), '')
      || ';Kestus=' || COALESCE(CAST(OLD.Kestus AS VARCHAR(24)), '')
      || ';Tasuliik=' || COALESCE(CAST(OLD.Tasuliik AS VARCHAR(24)), '')
      || ';Projekt=' || COALESCE(CAST(OLD.Projekt AS VARCHAR(24)), '')
      || ';Allyksus=' || COALESCE(CAST(OLD.Allyksus AS VARCHAR(24)), '')
      || ';Osakond=' || COALESCE(CAST(OLD.Osakond AS VARCHAR(24)), '');
  IF (NOT DELETING) THEN
    Uued = 'Graafik=' || COALESCE(CAST(NEW.Graafik AS VARCHAR(24)), '')
      || ';Tegevus=' || COALESCE(CAST(NEW.Tegevus AS VARCHAR(24)), '')
      || ';AlgMin=' || COALESCE(CAST(NEW.AlgMin AS VARCHAR(24)), '')
      || ';Kestus=' || COALESCE(CAST(NEW.Kestus AS VARCHAR(24)), '')
      || ';Tasuliik=' || COALESCE(CAST(NEW.Tasuliik AS VARCHAR(24)), '')
      || ';Projekt=' || COALESCE(CAST(NEW.Projekt AS VARCHAR(24)), '')
      || ';Allyksus=' || COALESCE(CAST(NEW.Allyksus AS VARCHAR(24)), '')
      || ';Osakond=' || COALESCE(CAST(NEW.Osakond AS VARCHAR(24)), '');
  INSERT INTO SYS_Logi_Graafik (UID, Tabel, RowUID, Toiming, Graafik, Tooleping, Kuupaev,
    Vanad, Uued, Kasutaja, ConID, Hetk)
  VALUES (GEN_ID(GEN_SYS_Logi_Graafik, 1), 'TAB_GrPaevaTood', :RowUID,
    CASE WHEN INSERTING THEN 'I' WHEN UPDATING THEN 'U' ELSE 'D' END,
    :Graafik, :Tooleping, :Kuupaev, :Vanad, :Uued, CURRENT_USER, CURRENT_CONNECTION,
    CURRENT_TIMESTAMP);
END^

CREATE TRIGGER GTA_LogChange FOR TAB_GrAnalyytika INACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 100 AS
DECLARE VARIABLE RowUID INTEGER;
DECLARE VARIABLE Graafik INTEGER;
DECLARE VARIABLE Tooleping INTEGER;
DECLARE VARIABLE Kuupaev DATE;
DECLARE VARIABLE Vanad VARCHAR(1000);
DECLARE VARIABLE Uued VARCHAR(1000);
BEGIN
  IF (DELETING) THEN RowUID = OLD.UID; ELSE RowUID = NEW.UID;
  IF (DELETING) THEN
    SELECT Graafik FROM TAB_GrPaevaTood WHERE UID = OLD.Tegevus INTO :Graafik;
  ELSE
    SELECT Graafik FROM TAB_GrPaevaTood WHERE UID = NEW.Tegevus INTO :Graafik;
  IF (Graafik IS NOT NULL) THEN
    SELECT Tooleping, Kuupaev FROM TAB_Graafik WHERE UID = :Graafik INTO :Tooleping, :Kuupaev;
  IF (NOT INSERTING) THEN
    Vanad = 'Tegevus=' || COALESCE(CAST(OLD.Tegevus AS VARCHAR(24)), '')
      || ';AnalKood=' || COALESCE(CAST(OLD.AnalKood AS VARCHAR(24)), '');
  IF (NOT DELETING) THEN
    Uued = 'Tegevus=' || COALESCE(CAST(NEW.Tegevus AS VARCHAR(24)), '')
      || ';AnalKood=' || COALESCE(CAST(NEW.AnalKood AS VARCHAR(24)), '');
  INSERT INTO SYS_Logi_Graafik (UID, Tabel, RowUID, Toiming, Graafik, Tooleping, Kuupaev,
    Vanad, Uued, Kasutaja, ConID, Hetk)
  VALUES (GEN_ID(GEN_SYS_Logi_Graafik, 1), 'TAB_GrAnalyytika', :RowUID,
    CASE WHEN INSERTING THEN 'I' WHEN UPDATING THEN 'U' ELSE 'D' END,
    :Graafik, :Tooleping, :Kuupaev, :Vanad, :Uued, CURRENT_USER, CURRENT_CONNECTION,
    CURRENT_TIMESTAMP);
END^

CREATE TRIGGER GLT_LogChange FOR TAB_GrLisatasu INACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 100 AS
DECLARE VARIABLE RowUID INTEGER;
DECLARE VARIABLE Graafik INTEGER;
DECLARE VARIABLE Tooleping INTEGER;
DECLARE VARIABLE Kuupaev DATE;
DECLARE VARIABLE Vanad VARCHAR(1000);
DECLARE VARIABLE Uued VARCHAR(1000);
BEGIN
  IF (DELETING) THEN RowUID = OLD.UID; ELSE RowUID = NEW.UID;
  IF (DELETING) THEN
  BEGIN
    Tooleping = OLD.Tooleping;
    Kuupaev = OLD.Kuupaev;
  END
  ELSE
  BEGIN
    Tooleping = NEW.Tooleping;
    Kuupaev = NEW.Kuupaev;
  END
  IF (NOT INSERTING) THEN
    Vanad = 'Tooleping=' || COALESCE(CAST(OLD.Tooleping AS VARCHAR(24)), '')
      || ';Kuupaev=' || COALESCE(CAST(OLD.Kuupaev AS VARCHAR(24)), '')
      || ';Lisatasu=' || COALESCE(CAST(OLD.Lisatasu AS VARCHAR(24)), '')
      || ';Summa=' || COALESCE(CAST(OLD.Summa AS VARCHAR(24)), '')
      || ';TooAeg=' || COALESCE(CAST(OLD.TooAeg AS VARCHAR(24)), '')
      || ';Allyksus=' || COALESCE(CAST(OLD.Allyksus AS VARCHAR(24)), '')
      || ';Projekt=' || COALESCE(CAST(OLD.Projekt AS VARCHAR(24)), '');
  IF (NOT DELETING) THEN
    Uued = 'Tooleping=' || COALESCE(CAST(NEW.Tooleping AS VARCHAR(24)), '')
      || ';Kuupaev=' || COALESCE(CAST(NEW.Kuupaev AS VARCHAR(24)), '')
      || ';Lisatasu=' || COALESCE(CAST(NEW.Lisatasu AS VARCHAR(24)), '')
      || ';Summa=' || COALESCE(CAST(NEW.Summa AS VARCHAR(24)), '')
      || ';TooAeg=' || COALESCE(CAST(NEW.TooAeg AS VARCHAR(24)), '')
      || ';Allyksus=' || COALESCE(CAST(NEW.Allyksus AS VARCHAR(24)), '')
      || ';Projekt=' || COALESCE(CAST(NEW.Projekt AS VARCHAR(24)), '');
  INSERT INTO SYS_Logi_Graafik (UID, Tabel, RowUID, Toiming, Graafik, Tooleping, Kuupaev,
    Vanad, Uued, Kasutaja, ConID, Hetk)
  VALUES (GEN_ID(GEN_SYS_Logi_Graafik, 1), 'TAB_GrLisatasu', :RowUID,
    CASE WHEN INSERTING THEN 'I' WHEN UPDATING THEN 'U' ELSE 'D' END,
    :Graafik, :Tooleping, :Kuupaev, :Vanad, :Uued, CURRENT_USER, CURRENT_CONNECTION,
    CURRENT_TIMESTAMP);
END^

SET TERM ; ^
COMMIT WORK;

/* ==========================================================================
   Roles and privileges
   Each SYS_Rollid row names a database role. The program grants a user's role to
   the login; the rights inside the program come from the role and the user's
   flags. The database holds each role to what the program lets it do: system
   users, roles, access rows, system settings, month locks, holidays and their
   rules, report definitions and standard imports are written by the
   administrator role (and SYSDBA and DOROROZO) only; planners, accountants and
   input operators write the registers and schedules; the viewer reads. Every
   role writes its own preferences, report settings and saved filters (a trigger
   keeps a session to its own user's rows and shared filters to administrators).
   A user's units and departments and the rights flags are the program's to
   enforce: the database cannot tell one planner's unit from another's. The logs
   are written by the procedure and the triggers.
   ========================================================================== */

CREATE ROLE WEX_ADMIN;
CREATE ROLE WEX_VAATLEJA;
CREATE ROLE WEX_PLANEERIJA;
CREATE ROLE WEX_ARVESTAJA;
CREATE ROLE WEX_SISESTAJA;
COMMIT WORK;

/* Roles: the program's tables and generators */
GRANT ALL ON TAB_Amet TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_VahetuseLiik TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Tasuliik TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Tooliik TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Tootaja TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Allyksus TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Osakond TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Lisatasu TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Projekt TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TootundideMeetod TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Tooleping TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Team TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TeamMembers TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Analkood TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_AnalGrupp TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_AnalGrItem TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TLTunnuseLiik TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TLTunnused TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TLExAY TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Tootsoon TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TsooniUksed TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Vahetus TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_SisestusRutiin TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_SisestusRutiiniToo TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_StdImport TO ROLE WEX_ADMIN;
GRANT SELECT, REFERENCES ON TAB_StdImport TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
/* A run records its file in the definition: the import roles write that column alone. */
GRANT UPDATE (DataDir) ON TAB_StdImport TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Tyypgraafik TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TyypGrPaev TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TyypGrPaevaTood TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TyypPaev TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TyypPaevaTood TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TyypPTAnal TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TyypPLTasud TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Graafik TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_GrPaevaTood TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_GrAnalyytika TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_GrLisatasu TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_PlaanGraafik TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_PlaanGrTood TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_PlaanGrAnal TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_ActionLogi TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_KuuAYPlaan TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TLKuuNormH TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TsooniTegevusMap TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TsooniTegevusAnal TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TsooniLogBatch TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_TsooniLog TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_GraafikuLukk TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON SYS_WEX_Users TO ROLE WEX_ADMIN;
GRANT SELECT, REFERENCES ON SYS_WEX_Users TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON SYS_Rollid TO ROLE WEX_ADMIN;
GRANT SELECT, REFERENCES ON SYS_Rollid TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON SYS_UsrR_Allyksus TO ROLE WEX_ADMIN;
GRANT SELECT, REFERENCES ON SYS_UsrR_Allyksus TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON SYS_UsrR_Osakond TO ROLE WEX_ADMIN;
GRANT SELECT, REFERENCES ON SYS_UsrR_Osakond TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON SYS_ParamSys TO ROLE WEX_ADMIN;
GRANT SELECT, REFERENCES ON SYS_ParamSys TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON SYS_ParamUsr TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_KuuCalcParams TO ROLE WEX_ADMIN;
GRANT SELECT, REFERENCES ON TAB_KuuCalcParams TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_PyhaLiik TO ROLE WEX_ADMIN;
GRANT SELECT, REFERENCES ON TAB_PyhaLiik TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_PyhaCalcAlgo TO ROLE WEX_ADMIN;
GRANT SELECT, REFERENCES ON TAB_PyhaCalcAlgo TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Pyhad TO ROLE WEX_ADMIN;
GRANT SELECT, REFERENCES ON TAB_Pyhad TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_REP_Kategooria TO ROLE WEX_ADMIN;
GRANT SELECT, REFERENCES ON TAB_REP_Kategooria TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_REP_Aruanne TO ROLE WEX_ADMIN;
GRANT SELECT, REFERENCES ON TAB_REP_Aruanne TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_REP_Item TO ROLE WEX_ADMIN;
GRANT SELECT, REFERENCES ON TAB_REP_Item TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_REP_Roles TO ROLE WEX_ADMIN;
GRANT SELECT, REFERENCES ON TAB_REP_Roles TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_REP_Usr_Params TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT ALL ON TAB_Filter TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT SELECT, REFERENCES ON SYS_Logi_Loginout TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT SELECT, REFERENCES ON SYS_Logi_Graafik TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_Amet TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_VahetuseLiik TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_Tasuliik TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_Tooliik TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_Tootaja TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_Allyksus TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_Osakond TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_Lisatasu TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_Projekt TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TootundideMeetod TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_Tooleping TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_Team TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TeamMembers TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_Analkood TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_AnalGrupp TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_AnalGrItem TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TLTunnuseLiik TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TLTunnused TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TLExAY TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_Tootsoon TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TsooniUksed TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_Vahetus TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_SisestusRutiin TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_SisestusRutiiniToo TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_StdImport TO ROLE WEX_ADMIN;
GRANT USAGE ON GENERATOR GEN_TAB_Tyypgraafik TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TyypGrPaev TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TyypGrPaevaTood TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TyypPaev TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TyypPaevaTood TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TyypPTAnal TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TyypPLTasud TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_Graafik TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_GrPaevaTood TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_GrAnalyytika TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_GrLisatasu TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_PlaanGraafik TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_PlaanGrTood TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_PlaanGrAnal TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_ActionLogi TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_KuuAYPlaan TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TLKuuNormH TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TsooniTegevusMap TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TsooniTegevusAnal TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TsooniLogBatch TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TsooniLog TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_SYS_ParamUsr TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_KuuCalcParams TO ROLE WEX_ADMIN;
GRANT USAGE ON GENERATOR GEN_TAB_PyhaLiik TO ROLE WEX_ADMIN;
GRANT USAGE ON GENERATOR GEN_TAB_PyhaCalcAlgo TO ROLE WEX_ADMIN;
GRANT USAGE ON GENERATOR GEN_TAB_Pyhad TO ROLE WEX_ADMIN;
GRANT USAGE ON GENERATOR GEN_TAB_REP_Kategooria TO ROLE WEX_ADMIN;
GRANT USAGE ON GENERATOR GEN_TAB_REP_Aruanne TO ROLE WEX_ADMIN;
GRANT USAGE ON GENERATOR GEN_TAB_REP_Item TO ROLE WEX_ADMIN;
GRANT USAGE ON GENERATOR GEN_TAB_REP_Roles TO ROLE WEX_ADMIN;
GRANT USAGE ON GENERATOR GEN_TAB_REP_Usr_Params TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_Filter TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_SYS_WEX_Users TO ROLE WEX_ADMIN;
GRANT USAGE ON GENERATOR GEN_SYS_Rollid TO ROLE WEX_ADMIN;
GRANT USAGE ON GENERATOR GEN_SYS_UsrR_Allyksus TO ROLE WEX_ADMIN;
GRANT USAGE ON GENERATOR GEN_SYS_UsrR_Osakond TO ROLE WEX_ADMIN;
GRANT USAGE ON GENERATOR GEN_SYS_ParamSys TO ROLE WEX_ADMIN;

/* The viewer reads everything and writes only what its own session keeps: its
   preferences (its settings and its report settings) and its saved filters. Its
   logins are logged through LogInOutUser, which has its own rights. */
GRANT SELECT ON TAB_Amet TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_VahetuseLiik TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_Tasuliik TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_Tooliik TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_Tootaja TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_Allyksus TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_Osakond TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_Lisatasu TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_Projekt TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TootundideMeetod TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_Tooleping TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_Team TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TeamMembers TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_Analkood TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_AnalGrupp TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_AnalGrItem TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TLTunnuseLiik TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TLTunnused TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TLExAY TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_Tootsoon TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TsooniUksed TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_Vahetus TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_SisestusRutiin TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_SisestusRutiiniToo TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_StdImport TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_Tyypgraafik TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TyypGrPaev TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TyypGrPaevaTood TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TyypPaev TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TyypPaevaTood TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TyypPTAnal TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TyypPLTasud TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_Graafik TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_GrPaevaTood TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_GrAnalyytika TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_GrLisatasu TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_PlaanGraafik TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_PlaanGrTood TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_PlaanGrAnal TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_ActionLogi TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_KuuAYPlaan TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TLKuuNormH TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TsooniTegevusMap TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TsooniTegevusAnal TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TsooniLogBatch TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_TsooniLog TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_GraafikuLukk TO ROLE WEX_VAATLEJA;
GRANT SELECT ON SYS_WEX_Users TO ROLE WEX_VAATLEJA;
GRANT SELECT ON SYS_Rollid TO ROLE WEX_VAATLEJA;
GRANT SELECT ON SYS_UsrR_Allyksus TO ROLE WEX_VAATLEJA;
GRANT SELECT ON SYS_UsrR_Osakond TO ROLE WEX_VAATLEJA;
GRANT SELECT ON SYS_ParamSys TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_KuuCalcParams TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_PyhaLiik TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_PyhaCalcAlgo TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_Pyhad TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_REP_Kategooria TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_REP_Aruanne TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_REP_Item TO ROLE WEX_VAATLEJA;
GRANT SELECT ON TAB_REP_Roles TO ROLE WEX_VAATLEJA;
GRANT SELECT ON SYS_Logi_Loginout TO ROLE WEX_VAATLEJA;
GRANT SELECT ON SYS_Logi_Graafik TO ROLE WEX_VAATLEJA;
GRANT ALL ON SYS_ParamUsr TO ROLE WEX_VAATLEJA;
GRANT ALL ON TAB_REP_Usr_Params TO ROLE WEX_VAATLEJA;
GRANT ALL ON TAB_Filter TO ROLE WEX_VAATLEJA;
GRANT USAGE ON GENERATOR GEN_SYS_ParamUsr TO ROLE WEX_VAATLEJA;
GRANT USAGE ON GENERATOR GEN_TAB_REP_Usr_Params TO ROLE WEX_VAATLEJA;
GRANT USAGE ON GENERATOR GEN_TAB_Filter TO ROLE WEX_VAATLEJA;

/* DOROROZO: every table and generator, and the definitions it changes (holiday
   procedures, the schedule-log switch, upgrades and scripts) */
GRANT ALL ON TAB_Amet TO USER DOROROZO;
GRANT ALL ON TAB_VahetuseLiik TO USER DOROROZO;
GRANT ALL ON TAB_Tasuliik TO USER DOROROZO;
GRANT ALL ON TAB_Tooliik TO USER DOROROZO;
GRANT ALL ON TAB_Tootaja TO USER DOROROZO;
GRANT ALL ON TAB_Allyksus TO USER DOROROZO;
GRANT ALL ON TAB_Osakond TO USER DOROROZO;
GRANT ALL ON TAB_Lisatasu TO USER DOROROZO;
GRANT ALL ON TAB_Projekt TO USER DOROROZO;
GRANT ALL ON TAB_TootundideMeetod TO USER DOROROZO;
GRANT ALL ON TAB_Tooleping TO USER DOROROZO;
GRANT ALL ON TAB_Team TO USER DOROROZO;
GRANT ALL ON TAB_TeamMembers TO USER DOROROZO;
GRANT ALL ON TAB_Analkood TO USER DOROROZO;
GRANT ALL ON TAB_AnalGrupp TO USER DOROROZO;
GRANT ALL ON TAB_AnalGrItem TO USER DOROROZO;
GRANT ALL ON TAB_TLTunnuseLiik TO USER DOROROZO;
GRANT ALL ON TAB_TLTunnused TO USER DOROROZO;
GRANT ALL ON TAB_TLExAY TO USER DOROROZO;
GRANT ALL ON TAB_Tootsoon TO USER DOROROZO;
GRANT ALL ON TAB_TsooniUksed TO USER DOROROZO;
GRANT ALL ON TAB_Vahetus TO USER DOROROZO;
GRANT ALL ON TAB_SisestusRutiin TO USER DOROROZO;
GRANT ALL ON TAB_SisestusRutiiniToo TO USER DOROROZO;
GRANT ALL ON TAB_StdImport TO USER DOROROZO;
GRANT ALL ON TAB_Tyypgraafik TO USER DOROROZO;
GRANT ALL ON TAB_TyypGrPaev TO USER DOROROZO;
GRANT ALL ON TAB_TyypGrPaevaTood TO USER DOROROZO;
GRANT ALL ON TAB_TyypPaev TO USER DOROROZO;
GRANT ALL ON TAB_TyypPaevaTood TO USER DOROROZO;
GRANT ALL ON TAB_TyypPTAnal TO USER DOROROZO;
GRANT ALL ON TAB_TyypPLTasud TO USER DOROROZO;
GRANT ALL ON TAB_Graafik TO USER DOROROZO;
GRANT ALL ON TAB_GrPaevaTood TO USER DOROROZO;
GRANT ALL ON TAB_GrAnalyytika TO USER DOROROZO;
GRANT ALL ON TAB_GrLisatasu TO USER DOROROZO;
GRANT ALL ON TAB_PlaanGraafik TO USER DOROROZO;
GRANT ALL ON TAB_PlaanGrTood TO USER DOROROZO;
GRANT ALL ON TAB_PlaanGrAnal TO USER DOROROZO;
GRANT ALL ON TAB_ActionLogi TO USER DOROROZO;
GRANT ALL ON TAB_KuuAYPlaan TO USER DOROROZO;
GRANT ALL ON TAB_TLKuuNormH TO USER DOROROZO;
GRANT ALL ON TAB_TsooniTegevusMap TO USER DOROROZO;
GRANT ALL ON TAB_TsooniTegevusAnal TO USER DOROROZO;
GRANT ALL ON TAB_TsooniLogBatch TO USER DOROROZO;
GRANT ALL ON TAB_TsooniLog TO USER DOROROZO;
GRANT ALL ON TAB_GraafikuLukk TO USER DOROROZO;
GRANT ALL ON SYS_WEX_Users TO USER DOROROZO;
GRANT ALL ON SYS_Rollid TO USER DOROROZO;
GRANT ALL ON SYS_UsrR_Allyksus TO USER DOROROZO;
GRANT ALL ON SYS_UsrR_Osakond TO USER DOROROZO;
GRANT ALL ON SYS_ParamSys TO USER DOROROZO;
GRANT ALL ON SYS_ParamUsr TO USER DOROROZO;
GRANT ALL ON TAB_KuuCalcParams TO USER DOROROZO;
GRANT ALL ON TAB_PyhaLiik TO USER DOROROZO;
GRANT ALL ON TAB_PyhaCalcAlgo TO USER DOROROZO;
GRANT ALL ON TAB_Pyhad TO USER DOROROZO;
GRANT ALL ON TAB_REP_Kategooria TO USER DOROROZO;
GRANT ALL ON TAB_REP_Aruanne TO USER DOROROZO;
GRANT ALL ON TAB_REP_Item TO USER DOROROZO;
GRANT ALL ON TAB_REP_Roles TO USER DOROROZO;
GRANT ALL ON TAB_REP_Usr_Params TO USER DOROROZO;
GRANT ALL ON TAB_Filter TO USER DOROROZO;
GRANT ALL ON SYS_Logi_Loginout TO USER DOROROZO;
GRANT ALL ON SYS_Logi_Graafik TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Amet TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_VahetuseLiik TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Tasuliik TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Tooliik TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Tootaja TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Allyksus TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Osakond TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Lisatasu TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Projekt TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TootundideMeetod TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Tooleping TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Team TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TeamMembers TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Analkood TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_AnalGrupp TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_AnalGrItem TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TLTunnuseLiik TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TLTunnused TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TLExAY TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Tootsoon TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TsooniUksed TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Vahetus TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_SisestusRutiin TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_SisestusRutiiniToo TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_StdImport TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Tyypgraafik TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TyypGrPaev TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TyypGrPaevaTood TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TyypPaev TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TyypPaevaTood TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TyypPTAnal TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TyypPLTasud TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Graafik TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_GrPaevaTood TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_GrAnalyytika TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_GrLisatasu TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_PlaanGraafik TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_PlaanGrTood TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_PlaanGrAnal TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_ActionLogi TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_KuuAYPlaan TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TLKuuNormH TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TsooniTegevusMap TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TsooniTegevusAnal TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TsooniLogBatch TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TsooniLog TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_SYS_WEX_Users TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_SYS_Rollid TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_SYS_UsrR_Allyksus TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_SYS_UsrR_Osakond TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_SYS_ParamSys TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_SYS_ParamUsr TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_KuuCalcParams TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_PyhaLiik TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_PyhaCalcAlgo TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Pyhad TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_REP_Kategooria TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_REP_Aruanne TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_REP_Item TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_REP_Roles TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_REP_Usr_Params TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_Filter TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_SYS_Logi_Loginout TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_SYS_Logi_Graafik TO USER DOROROZO;
GRANT CREATE TABLE TO USER DOROROZO;
GRANT ALTER ANY TABLE TO USER DOROROZO;
GRANT DROP ANY TABLE TO USER DOROROZO;
GRANT CREATE VIEW TO USER DOROROZO;
GRANT ALTER ANY VIEW TO USER DOROROZO;
GRANT DROP ANY VIEW TO USER DOROROZO;
GRANT CREATE PROCEDURE TO USER DOROROZO;
GRANT ALTER ANY PROCEDURE TO USER DOROROZO;
GRANT DROP ANY PROCEDURE TO USER DOROROZO;
GRANT CREATE FUNCTION TO USER DOROROZO;
GRANT ALTER ANY FUNCTION TO USER DOROROZO;
GRANT DROP ANY FUNCTION TO USER DOROROZO;
GRANT CREATE GENERATOR TO USER DOROROZO;
GRANT ALTER ANY GENERATOR TO USER DOROROZO;
GRANT DROP ANY GENERATOR TO USER DOROROZO;
GRANT CREATE EXCEPTION TO USER DOROROZO;
GRANT ALTER ANY EXCEPTION TO USER DOROROZO;
GRANT DROP ANY EXCEPTION TO USER DOROROZO;
GRANT CREATE DOMAIN TO USER DOROROZO;
GRANT ALTER ANY DOMAIN TO USER DOROROZO;
GRANT DROP ANY DOMAIN TO USER DOROROZO;

/* The built-in logins belong to the administrator role */
GRANT WEX_ADMIN TO SYSDBA;
GRANT WEX_ADMIN TO DOROROZO;

/* What the triggers use themselves */
GRANT INSERT ON SYS_Logi_Graafik TO TRIGGER Gr_LogChange;
GRANT USAGE ON GENERATOR GEN_SYS_Logi_Graafik TO TRIGGER Gr_LogChange;
GRANT INSERT ON SYS_Logi_Graafik TO TRIGGER GPT_LogChange;
GRANT USAGE ON GENERATOR GEN_SYS_Logi_Graafik TO TRIGGER GPT_LogChange;
GRANT SELECT ON TAB_Graafik TO TRIGGER GPT_LogChange;
GRANT INSERT ON SYS_Logi_Graafik TO TRIGGER GTA_LogChange;
GRANT USAGE ON GENERATOR GEN_SYS_Logi_Graafik TO TRIGGER GTA_LogChange;
GRANT SELECT ON TAB_Graafik TO TRIGGER GTA_LogChange;
GRANT SELECT ON TAB_GrPaevaTood TO TRIGGER GTA_LogChange;
GRANT INSERT ON SYS_Logi_Graafik TO TRIGGER GLT_LogChange;
GRANT USAGE ON GENERATOR GEN_SYS_Logi_Graafik TO TRIGGER GLT_LogChange;
GRANT USAGE ON GENERATOR GEN_TAB_REP_Roles TO TRIGGER TAB_REP_Roles_BIU;
GRANT USAGE ON GENERATOR GEN_TAB_TLTunnused TO TRIGGER TAB_TLTunnused_BIU;
COMMIT WORK;

/* Preferences, report settings and saved filters belong to a user: a session that
   is not an administrator's (the administrator role, SYSDBA, DOROROZO) writes only
   the rows of its own user (the SYS_WEX_Users row of its login) and no shared
   filter (Kasutaja NULL), which the program lets only administrators save. */
CREATE EXCEPTION EXP_OmaKirje 'Muuta saab ainult oma eelistusi, aruannete seadeid ja filtreid!';
COMMIT WORK;

SET TERM ^ ;
CREATE PROCEDURE KontrolliOmaKirje (Kasutaja INTEGER) AS
DECLARE VARIABLE Mina INTEGER;
BEGIN
  IF (CURRENT_ROLE IN ('WEX_ADMIN', 'RDB$ADMIN') OR CURRENT_USER IN ('SYSDBA', 'DOROROZO')) THEN
    EXIT;
  IF (Kasutaja IS NULL) THEN
    EXCEPTION EXP_OmaKirje 'Ühiseid filtreid saab muuta ainult administraator!';
  SELECT UID FROM SYS_WEX_Users WHERE UPPER(UserName) = CURRENT_USER INTO :Mina;
  IF (Mina IS DISTINCT FROM Kasutaja) THEN
    EXCEPTION EXP_OmaKirje;
END^

CREATE TRIGGER SYS_ParamUsr_Omanik FOR SYS_ParamUsr ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
  IF (NOT DELETING) THEN EXECUTE PROCEDURE KontrolliOmaKirje(NEW.UserID);
  IF (NOT INSERTING) THEN EXECUTE PROCEDURE KontrolliOmaKirje(OLD.UserID);
END^

CREATE TRIGGER TAB_REP_Usr_Params_Omanik FOR TAB_REP_Usr_Params ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
  IF (NOT DELETING) THEN EXECUTE PROCEDURE KontrolliOmaKirje(NEW.UserID);
  IF (NOT INSERTING) THEN EXECUTE PROCEDURE KontrolliOmaKirje(OLD.UserID);
END^

CREATE TRIGGER TAB_Filter_Omanik FOR TAB_Filter ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
  IF (NOT DELETING) THEN EXECUTE PROCEDURE KontrolliOmaKirje(NEW.Kasutaja);
  IF (NOT INSERTING) THEN EXECUTE PROCEDURE KontrolliOmaKirje(OLD.Kasutaja);
END^
SET TERM ; ^
COMMIT WORK;

GRANT SELECT ON SYS_WEX_Users TO PROCEDURE KontrolliOmaKirje;
GRANT USAGE ON EXCEPTION EXP_OmaKirje TO PROCEDURE KontrolliOmaKirje;
GRANT EXECUTE ON PROCEDURE KontrolliOmaKirje TO TRIGGER SYS_ParamUsr_Omanik;
GRANT EXECUTE ON PROCEDURE KontrolliOmaKirje TO TRIGGER TAB_REP_Usr_Params_Omanik;
GRANT EXECUTE ON PROCEDURE KontrolliOmaKirje TO TRIGGER TAB_Filter_Omanik;
COMMIT WORK;

/* ==========================================================================
   Seed records
   ========================================================================== */

/* Shift kinds; the program tests 1..12 by ID (12 = contract suspended) */
INSERT INTO TAB_VahetuseLiik (UID, Nimi, Tahis, BkColor) VALUES (1, 'Tööpäev', 'T', 16777215);
INSERT INTO TAB_VahetuseLiik (UID, Nimi, Tahis, BkColor) VALUES (2, 'Puhkus', 'P', 12648384);
INSERT INTO TAB_VahetuseLiik (UID, Nimi, Tahis, BkColor) VALUES (3, 'Haigus', 'H', 12632319);
INSERT INTO TAB_VahetuseLiik (UID, Nimi, Tahis, BkColor) VALUES (4, 'Lähetus', 'L', 12648447);
INSERT INTO TAB_VahetuseLiik (UID, Nimi, Tahis, BkColor) VALUES (5, 'Tööluus', 'U', 16761024);
INSERT INTO TAB_VahetuseLiik (UID, Nimi, Tahis, BkColor) VALUES (6, 'Muu puudumine', 'D', 16777152);
INSERT INTO TAB_VahetuseLiik (UID, Nimi, Tahis, BkColor) VALUES (7, 'Töövahetus', 'V', 16777215);
INSERT INTO TAB_VahetuseLiik (UID, Nimi, Tahis, BkColor) VALUES (8, 'Tegevuste päev', 'A', 14737632);
INSERT INTO TAB_VahetuseLiik (UID, Nimi, Tahis, BkColor) VALUES (9, 'Koolitus', 'K', 12640511);
INSERT INTO TAB_VahetuseLiik (UID, Nimi, Tahis, BkColor) VALUES (10, 'Muu', 'M', 15790320);
INSERT INTO TAB_VahetuseLiik (UID, Nimi, Tahis, BkColor) VALUES (11, 'Vabastus', 'Z', 16761087);
INSERT INTO TAB_VahetuseLiik (UID, Nimi, Tahis, BkColor) VALUES (12, 'Peatamine', 'X', 12632256);

/* Activity types (NegNH: reduces norm hours, NegTH: gives no work time); the
   program tests 1..13 by ID */
INSERT INTO TAB_Tooliik (UID, Nimi, SysToo, NegNH, NegTH) VALUES (1, 'Pühadeeelne lühendus', 'T', 'T', 'T');
INSERT INTO TAB_Tooliik (UID, Nimi, SysToo, NegNH, NegTH) VALUES (2, 'Lühendatud tööpäev', 'T', 'T', 'T');
INSERT INTO TAB_Tooliik (UID, Nimi, SysToo, NegNH, NegTH) VALUES (3, 'Ületunnid peale vahetust', 'T', 'F', 'F');
INSERT INTO TAB_Tooliik (UID, Nimi, SysToo, NegNH, NegTH) VALUES (4, 'Tööluus', 'T', 'F', 'T');
INSERT INTO TAB_Tooliik (UID, Nimi, SysToo, NegNH, NegTH) VALUES (5, 'Tööseisak', 'T', 'F', 'T');
INSERT INTO TAB_Tooliik (UID, Nimi, SysToo, NegNH, NegTH) VALUES (6, 'Hilinemine', 'T', 'F', 'T');
INSERT INTO TAB_Tooliik (UID, Nimi, SysToo, NegNH, NegTH) VALUES (7, 'Vaheaeg', 'T', 'F', 'T');
INSERT INTO TAB_Tooliik (UID, Nimi, SysToo, NegNH, NegTH) VALUES (8, 'Töö', 'T', 'F', 'F');
INSERT INTO TAB_Tooliik (UID, Nimi, SysToo, NegNH, NegTH) VALUES (9, 'Koolitus', 'T', 'F', 'F');
INSERT INTO TAB_Tooliik (UID, Nimi, SysToo, NegNH, NegTH) VALUES (10, 'Töö enne vahetust', 'T', 'F', 'F');
INSERT INTO TAB_Tooliik (UID, Nimi, SysToo, NegNH, NegTH) VALUES (11, 'Valveaeg', 'T', 'F', 'T');
INSERT INTO TAB_Tooliik (UID, Nimi, SysToo, NegNH, NegTH) VALUES (12, 'Lühiajaline puudumine', 'T', 'T', 'T');
INSERT INTO TAB_Tooliik (UID, Nimi, SysToo, NegNH, NegTH) VALUES (13, 'Muu tegevus', 'T', 'F', 'F');

/* Work-hours methods: 1..3 the rules before 1 July 2009, 4 and 5 the current ones
   (windows as start and length in minutes: day, evening, night) */
INSERT INTO TAB_TootundideMeetod (UID, Nimi, TooHKuuluvus, PyhaLyh, PyLyPT, PaAlgMin, PaKestus, OhAlgMin, OhKestus, OoAlgMin, OoKestus, PyhTHTapne) VALUES (1, 'Enne 01.07.2009, kuu piires', 0, 180, 'T', 360, 720, 1080, 240, 1320, 480, 'F');
INSERT INTO TAB_TootundideMeetod (UID, Nimi, TooHKuuluvus, PyhaLyh, PyLyPT, PaAlgMin, PaKestus, OhAlgMin, OhKestus, OoAlgMin, OoKestus, PyhTHTapne) VALUES (2, 'Enne 01.07.2009, vahetuse alguse järgi', 1, 180, 'T', 360, 720, 1080, 240, 1320, 480, 'F');
INSERT INTO TAB_TootundideMeetod (UID, Nimi, TooHKuuluvus, PyhaLyh, PyLyPT, PaAlgMin, PaKestus, OhAlgMin, OhKestus, OoAlgMin, OoKestus, PyhTHTapne) VALUES (3, 'Enne 01.07.2009, vahetuse lõpu järgi', 2, 180, 'T', 360, 720, 1080, 240, 1320, 480, 'F');
INSERT INTO TAB_TootundideMeetod (UID, Nimi, TooHKuuluvus, PyhaLyh, PyLyPT, PaAlgMin, PaKestus, OhAlgMin, OhKestus, OoAlgMin, OoKestus, PyhTHTapne) VALUES (4, 'TLS 01.07.2009, kuu piires', 0, 180, 'T', 360, 960, 1320, 0, 1320, 480, 'T');
INSERT INTO TAB_TootundideMeetod (UID, Nimi, TooHKuuluvus, PyhaLyh, PyLyPT, PaAlgMin, PaKestus, OhAlgMin, OhKestus, OoAlgMin, OoKestus, PyhTHTapne) VALUES (5, 'TLS 01.07.2009, vahetuse alguse järgi', 1, 180, 'T', 360, 960, 1320, 0, 1320, 480, 'T');

/* System shifts, all from 00:00 for 24 hours: 10 never overlaps, 14 is downtime,
   15 is not counted as leave days, 17 is left out of the overlap check, 50 is the
   activities day */
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (1, 'Põhipuhkus', 'P', 'T', '00:00', 0, 1440, 2);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (2, 'Lisapuhkus', 'LP', 'T', '00:00', 0, 1440, 2);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (3, 'Õppepuhkus', 'ÕP', 'T', '00:00', 0, 1440, 2);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (4, 'Rasedus- ja sünnituspuhkus', 'RS', 'T', '00:00', 0, 1440, 2);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (5, 'Isapuhkus', 'IP', 'T', '00:00', 0, 1440, 2);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (6, 'Lapsepuhkus', 'LA', 'T', '00:00', 0, 1440, 2);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (7, 'Haigus', 'H', 'T', '00:00', 0, 1440, 3);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (8, 'Hooldusleht', 'HL', 'T', '00:00', 0, 1440, 3);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (9, 'Tööõnnetus', 'TÕ', 'T', '00:00', 0, 1440, 3);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (10, 'Muu', 'M', 'T', '00:00', 0, 1440, 10);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (11, 'Lähetus', 'L', 'T', '00:00', 0, 1440, 4);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (12, 'Koolitus', 'K', 'T', '00:00', 0, 1440, 4);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (13, 'Puudumine loata', 'PL', 'T', '00:00', 0, 1440, 6);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (14, 'Tööluus', 'LU', 'T', '00:00', 0, 1440, 5);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (15, 'Lapsehoolduspuhkus', 'LH', 'T', '00:00', 0, 1440, 2);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (16, 'Põhjusega puudumine', 'PM', 'T', '00:00', 0, 1440, 6);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (17, 'Vaba päev', 'V', 'T', '00:00', 0, 1440, 6);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (18, 'Vabastus', 'Z', 'T', '00:00', 0, 1440, 11);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (19, 'Ajateenistus', 'AT', 'T', '00:00', 0, 1440, 6);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (20, 'Haiguskaart', 'HK', 'T', '00:00', 0, 1440, 3);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (21, 'Peatamine', 'X', 'T', '00:00', 0, 1440, 12);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (22, 'Tasustamata puhkus', 'TL', 'T', '00:00', 0, 1440, 2);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (49, 'Talvepuhkus', 'WP', 'T', '00:00', 0, 1440, 2);
INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES (50, 'Tegevuste päev', 'TP', 'T', '00:00', 0, 1440, 8);

/* Holiday kind 1: public holidays */
INSERT INTO TAB_PyhaLiik (UID, Nimi) VALUES (1, 'Riigipüha');

/* Work zone 1: the outside */
INSERT INTO TAB_Tootsoon (UID, Nimi) VALUES (1, 'Väljas');

/* Roles */
INSERT INTO SYS_Rollid (UID, Name, SysName) VALUES (1, 'Administraator', 'WEX_ADMIN');
INSERT INTO SYS_Rollid (UID, Name, SysName) VALUES (2, 'Vaatleja', 'WEX_VAATLEJA');
INSERT INTO SYS_Rollid (UID, Name, SysName) VALUES (3, 'Planeerija', 'WEX_PLANEERIJA');
INSERT INTO SYS_Rollid (UID, Name, SysName) VALUES (4, 'Arvestaja', 'WEX_ARVESTAJA');
INSERT INTO SYS_Rollid (UID, Name, SysName) VALUES (5, 'Sisestaja', 'WEX_SISESTAJA');

/* Built-in system users: all units and departments, every right */
INSERT INTO SYS_WEX_Users (UID, UserName, FirstName, LastName, AYksLPK, OsakLPK, Export, Import, GrPlanKinnit, Lisatasud, LTasuNaeb, GrMuut, IK) VALUES (1, 'SYSDBA', 'Andmebaasi', 'administraator', 3, 3, 'T', 'T', 'T', 'T', 'T', 'T', 'T');
INSERT INTO SYS_WEX_Users (UID, UserName, FirstName, LastName, AYksLPK, OsakLPK, Export, Import, GrPlanKinnit, Lisatasud, LTasuNaeb, GrMuut, IK) VALUES (2, 'DOROROZO', 'Süsteemi', 'administraator', 3, 3, 'T', 'T', 'T', 'T', 'T', 'T', 'T');

/* System settings: the defaults of the settings object, the structure version and
   work-hours method 4 for new contracts */
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'DBVersioon', '156');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'DBBUpInterval', '30');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'MOAYTooLepListAll', 'F');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'AllyksuseAjaarvestus', 'F');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'AutoLockInt', '0');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'AutoLogoutTO', '0');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'Logi_LogInOut', 'F');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'DefaultTooHMeetod', '4');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'DefaultYleHPer', '3');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'DefaultYHPAlgKuu', '1');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'DefaultNormHLiik', 'nhlGraafik');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'RemOpPort', '6502');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'ImpPuudubAinultTooP', 'F');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'CheckIsikByExtID', 'F');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'UniqueVahTahis', 'T');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'VahetusTahisLen', '2');
INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamSys, 1), 'TooHOnlySubPrj', 'F');

/* Month calculation parameters: every month of the year the database is created in
   and of the next year, open, with an 8-hour working day and a 3-hour pre-holiday
   shortening */
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE Aasta INTEGER;
DECLARE VARIABLE Kuu INTEGER;
DECLARE VARIABLE Viimane INTEGER;
BEGIN
  Aasta = EXTRACT(YEAR FROM CURRENT_DATE);
  Viimane = Aasta + 1;
  WHILE (Aasta <= Viimane) DO
  BEGIN
    Kuu = 1;
    WHILE (Kuu <= 12) DO
    BEGIN
      INSERT INTO TAB_KuuCalcParams (UID, Aasta, Kuu, Lukus, NormMin, PyhaLyh)
      VALUES (:Aasta * 100 + :Kuu, :Aasta, :Kuu, 'F', 480, 180);
      Kuu = Kuu + 1;
    END
    Aasta = Aasta + 1;
  END
END^
SET TERM ; ^

/* Generators past the seeded keys: user shifts start after the activities day (50),
   system users after the built-in range (below 20), work-hours methods after 20;
   month rows take year * 100 + month, never the generator */
SET GENERATOR GEN_TAB_VahetuseLiik TO 12;
SET GENERATOR GEN_TAB_Tooliik TO 13;
SET GENERATOR GEN_TAB_TootundideMeetod TO 20;
SET GENERATOR GEN_TAB_Vahetus TO 50;
SET GENERATOR GEN_TAB_PyhaLiik TO 1;
SET GENERATOR GEN_TAB_Tootsoon TO 1;
SET GENERATOR GEN_SYS_Rollid TO 5;
SET GENERATOR GEN_SYS_WEX_Users TO 19;
SET GENERATOR GEN_TAB_KuuCalcParams TO 999999;
COMMIT WORK;

/* ==========================================================================
   Activity types in use: once a schedule item has an activity of a type, the
   type's NegNH (reduces norm hours) and NegTH (gives no work time) cannot
   change, or the hours of schedules already made would change with them
   ========================================================================== */

CREATE EXCEPTION EXP_TooliikGraafikus 'Graafikus kasutusel oleva tegevuse seadeid "Ei lähe kirja tööajana" ja "Vähendab normtunde" ei saa muuta!';
COMMIT WORK;

SET TERM ^ ;

CREATE TRIGGER TAB_Tooliik_Graafikus FOR TAB_Tooliik ACTIVE BEFORE UPDATE POSITION 10 AS
BEGIN
  IF ((NEW.NegNH IS DISTINCT FROM OLD.NegNH OR NEW.NegTH IS DISTINCT FROM OLD.NegTH)
      AND EXISTS (SELECT 1 FROM TAB_GrPaevaTood T WHERE T.Tegevus = OLD.UID)) THEN
    EXCEPTION EXP_TooliikGraafikus;
END^

SET TERM ; ^
COMMIT WORK;

GRANT SELECT ON TAB_GrPaevaTood TO TRIGGER TAB_Tooliik_Graafikus;
GRANT USAGE ON EXCEPTION EXP_TooliikGraafikus TO TRIGGER TAB_Tooliik_Graafikus;
COMMIT WORK;

/* ==========================================================================
   Shifts in use: once a schedule row has a shift, the shift's start and length
   cannot change, or every month already planned with it would change its hours
   ========================================================================== */

CREATE EXCEPTION EXP_VahetusGraafikus 'Graafikus kasutusel oleva vahetuse algust ja kestust ei saa muuta!';
COMMIT WORK;

SET TERM ^ ;

CREATE TRIGGER TAB_Vahetus_Graafikus FOR TAB_Vahetus ACTIVE BEFORE UPDATE POSITION 10 AS
BEGIN
  IF ((NEW.AlgMin IS DISTINCT FROM OLD.AlgMin OR NEW.AlgKell IS DISTINCT FROM OLD.AlgKell
       OR NEW.Kestus IS DISTINCT FROM OLD.Kestus)
      AND EXISTS (SELECT 1 FROM TAB_Graafik G WHERE G.Vahetus = OLD.UID)) THEN
    EXCEPTION EXP_VahetusGraafikus;
END^

SET TERM ; ^
COMMIT WORK;

GRANT SELECT ON TAB_Graafik TO TRIGGER TAB_Vahetus_Graafikus;
GRANT USAGE ON EXCEPTION EXP_VahetusGraafikus TO TRIGGER TAB_Vahetus_Graafikus;
COMMIT WORK;

/* ==========================================================================
   Working-time calendar: month parameters for any month, the holiday dates of
   a year, Easter and n-th weekday dates, the rules of work-hours methods and
   the Estonian public holidays.
   A holiday's date comes from its rule's procedure Pyha_Calc_<ID> (the program
   writes these when a computed rule is saved); a holiday without a rule falls
   on its own Kuu and Paev.
   ========================================================================== */

CREATE EXCEPTION EXP_TooHMeetod 'Töötundide meetod on vigane';
CREATE EXCEPTION EXP_Kalender 'Kalendri viga';
COMMIT WORK;

SET TERM ^ ;

/* Easter Sunday of a Gregorian year (the anonymous Gregorian computus).
   Years are written with four digits here and below: the database reads a
   year of one or two digits as one of the nearest century */
CREATE PROCEDURE EasterSunday (Aasta INTEGER)
RETURNS (Result DATE)
AS
DECLARE VARIABLE A INTEGER;
DECLARE VARIABLE B INTEGER;
DECLARE VARIABLE C INTEGER;
DECLARE VARIABLE D INTEGER;
DECLARE VARIABLE E INTEGER;
DECLARE VARIABLE F INTEGER;
DECLARE VARIABLE G INTEGER;
DECLARE VARIABLE H INTEGER;
DECLARE VARIABLE I INTEGER;
DECLARE VARIABLE K INTEGER;
DECLARE VARIABLE L INTEGER;
DECLARE VARIABLE M INTEGER;
DECLARE VARIABLE Kuu INTEGER;
DECLARE VARIABLE Paev INTEGER;
BEGIN
  A = MOD(Aasta, 19);
  B = Aasta / 100;
  C = MOD(Aasta, 100);
  D = B / 4;
  E = MOD(B, 4);
  F = (B + 8) / 25;
  G = (B - F + 1) / 3;
  H = MOD(19 * A + B - D - G + 15, 30);
  I = C / 4;
  K = MOD(C, 4);
  L = MOD(32 + 2 * E + 2 * I - H - K, 7);
  M = (A + 11 * H + 22 * L) / 451;
  Kuu = (H + L - 7 * M + 114) / 31;
  Paev = MOD(H + L - 7 * M + 114, 31) + 1;
  Result = CAST(LPAD(Aasta, 4, '0') || '-' || Kuu || '-' || Paev AS DATE);
  SUSPEND;
END^

/* The Nr-th weekday PaevNr (0 = Sunday .. 6 = Saturday) of a month; a week
   number past the month's last such weekday (5 or 6) gives the last one.
   Counted in days of the month, so that December 9999 never steps past the
   last date there is */
CREATE PROCEDURE GetXthWeekDayDate (Aasta INTEGER, Kuu INTEGER, Nr INTEGER, PaevNr INTEGER)
RETURNS (Result DATE)
AS
DECLARE VARIABLE Esimene DATE;
DECLARE VARIABLE Paev INTEGER;
DECLARE VARIABLE Pikkus INTEGER;
BEGIN
  Esimene = KuuEsimene(Aasta, Kuu);
  Pikkus = KuuPikkus(Aasta, Kuu);
  IF (Nr < 1) THEN
    Nr = 1;
  Paev = 1 + MOD(MOD(PaevNr - EXTRACT(WEEKDAY FROM Esimene), 7) + 7, 7) + 7 * (Nr - 1);
  WHILE (Paev > Pikkus) DO
    Paev = Paev - 7;
  Result = Esimene + (Paev - 1);
  SUSPEND;
END^

/* The one home of a holiday's date in a year, from its own month and day or,
   with a rule (RLiik), from the rule's values: the calendar reads it through the
   rules' generated procedures, the month locks with the values before and after a
   change. NULL when that gives no date of the year (29 February of a common year,
   a rule that steps out of the year) */
CREATE PROCEDURE PyhaKuupaev (Aasta INTEGER, Kuu INTEGER, Paev INTEGER,
  RLiik VARCHAR(31), RKuu INTEGER, RPaevi INTEGER, RParam INTEGER)
RETURNS (Kuupaev DATE)
AS
BEGIN
  Kuupaev = NULL;
  IF (Aasta BETWEEN 1 AND 9999) THEN
  BEGIN
    IF (RLiik IS NULL OR RLiik = 'calFixDate') THEN
    BEGIN
      IF (RLiik IS NOT NULL) THEN
      BEGIN
        Kuu = RKuu;
        Paev = RPaevi;
      END
      IF (Kuu BETWEEN 1 AND 12 AND Paev >= 1) THEN
        IF (Paev <= KuuPikkus(Aasta, Kuu)) THEN
          Kuupaev = KuuEsimene(Aasta, Kuu) + (Paev - 1);
    END
    ELSE IF (RLiik = 'calXthWDay' AND RKuu BETWEEN 1 AND 12) THEN
      EXECUTE PROCEDURE GetXthWeekDayDate(Aasta, RKuu, RPaevi, RParam - 1) RETURNING_VALUES :Kuupaev;
    ELSE IF (RLiik = 'calEaster') THEN
    BEGIN
      EXECUTE PROCEDURE EasterSunday(Aasta) RETURNING_VALUES :Kuupaev;
      Kuupaev = Kuupaev + COALESCE(RParam, 0) * COALESCE(RPaevi, 0);
    END
    IF (EXTRACT(YEAR FROM Kuupaev) <> Aasta) THEN
      Kuupaev = NULL;
  END
  SUSPEND;
END^

/* One row for each date of the year on which a holiday falls; a rule that
   gives a date outside the year gives nothing for it. A rule's date comes from
   its own generated procedure Pyha_Calc_<rule UID>, never from a name kept in
   a row that users may edit */
CREATE PROCEDURE KalendriaastaPyhad (Aasta INTEGER)
RETURNS (UID INTEGER, Kuupaev DATE)
AS
DECLARE VARIABLE Kuu INTEGER;
DECLARE VARIABLE Paev INTEGER;
DECLARE VARIABLE CalcAlgo INTEGER;
DECLARE VARIABLE FncName VARCHAR(31);
BEGIN
  FOR SELECT P.UID, P.Kuu, P.Paev, P.CalcAlgo
        FROM TAB_Pyhad P
       WHERE P.AlgAasta <= :Aasta AND (P.LopAasta IS NULL OR P.LopAasta = 0 OR P.LopAasta >= :Aasta)
        INTO :UID, :Kuu, :Paev, :CalcAlgo
  DO
  BEGIN
    Kuupaev = NULL;
    IF (CalcAlgo IS NULL) THEN
      SELECT Kuupaev FROM PyhaKuupaev(:Aasta, :Kuu, :Paev, NULL, NULL, NULL, NULL) INTO :Kuupaev;
    ELSE
    BEGIN
      FncName = 'PYHA_CALC_' || CalcAlgo;
      IF (NOT EXISTS (SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :FncName)) THEN
        EXCEPTION EXP_Kalender 'Püha kuupäeva protseduur puudub: ' || FncName || ' (püha ' || UID || ')';
      EXECUTE STATEMENT ('SELECT Result FROM ' || FncName || '(?)') (:Aasta) INTO :Kuupaev;
    END
    IF (Kuupaev IS NOT NULL AND EXTRACT(YEAR FROM Kuupaev) = Aasta) THEN
      SUSPEND;
  END
END^

/* The first open month: the month after the last month stored locked; NULL
   while no month is locked, for no month is locked until one is locked. Every
   month before it counts as locked, stored or not. The lock procedures keep the
   stored months before it locked and those from it on open, so that it is also
   the first month stored open that the program's open-month query reads */
CREATE PROCEDURE AvatudKuu
RETURNS (Avatud DATE)
AS
BEGIN
  Avatud = NULL;
  SELECT FIRST 1 Kuupaev FROM TAB_KuuCalcParams WHERE Lukus = 'T' ORDER BY Kuupaev DESC INTO :Avatud;
  IF (Avatud IS NOT NULL) THEN
    Avatud = DATEADD(1 MONTH TO Avatud);
  SUSPEND;
END^

/* The parameters of any month. A month without a row is worked out and not
   stored, so that reading never moves the first open month: the day length and
   shortening of the nearest earlier month (else the nearest later, else 480 and
   180), locked when it lies before the first open month, that is when a locked
   month is stored after it. A month gets its row when it is saved, locked or
   opened */
CREATE PROCEDURE GET_KuuCalcParams (IAasta INTEGER, IKuu INTEGER)
RETURNS (Aasta INTEGER, Kuu INTEGER, Lukus CHAR(1), NormMin INTEGER, PyhaLyh INTEGER)
AS
DECLARE VARIABLE ID INTEGER;
DECLARE VARIABLE Avatud DATE;
BEGIN
  IF (IAasta IS NULL OR IKuu IS NULL OR IAasta NOT BETWEEN 1 AND 9999 OR IKuu NOT BETWEEN 1 AND 12) THEN
    EXCEPTION EXP_Kalender 'Vigane kuu: ' || COALESCE(IKuu, 'NULL') || '/' || COALESCE(IAasta, 'NULL');
  ID = IAasta * 100 + IKuu;
  SELECT Lukus, NormMin, PyhaLyh FROM TAB_KuuCalcParams WHERE UID = :ID
    INTO :Lukus, :NormMin, :PyhaLyh;
  IF (ROW_COUNT = 0) THEN
  BEGIN
    SELECT FIRST 1 NormMin, PyhaLyh FROM TAB_KuuCalcParams WHERE UID < :ID ORDER BY UID DESC
      INTO :NormMin, :PyhaLyh;
    IF (ROW_COUNT = 0) THEN
      SELECT FIRST 1 NormMin, PyhaLyh FROM TAB_KuuCalcParams WHERE UID > :ID ORDER BY UID ASC
        INTO :NormMin, :PyhaLyh;
    NormMin = COALESCE(NormMin, 480);
    PyhaLyh = COALESCE(PyhaLyh, 180);
    SELECT Avatud FROM AvatudKuu INTO :Avatud;
    Lukus = IIF(Avatud IS NOT NULL AND ID < EXTRACT(YEAR FROM Avatud) * 100 + EXTRACT(MONTH FROM Avatud), 'T', 'F');
  END
  Aasta = IAasta;
  Kuu = IKuu;
  SUSPEND;
END^

/* A holiday without a rule stores no rule (the program writes 0 for none) */
CREATE TRIGGER TAB_Pyhad_CalcAlgo FOR TAB_Pyhad ACTIVE BEFORE INSERT OR UPDATE POSITION 1 AS
BEGIN
  IF (NEW.CalcAlgo = 0) THEN
    NEW.CalcAlgo = NULL;
END^

/* Work-hours methods: the lengths make 24 hours and the windows follow each
   other day, evening, night, day (clock values taken modulo 24 hours, so a
   window may end exactly at midnight or cross it) */
CREATE TRIGGER THM_CheckDataOK FOR TAB_TootundideMeetod ACTIVE BEFORE INSERT OR UPDATE POSITION 1 AS
BEGIN
  IF (COALESCE(NEW.PaKestus, 0) + COALESCE(NEW.OhKestus, 0) + COALESCE(NEW.OoKestus, 0) <> 1440) THEN
    EXCEPTION EXP_TooHMeetod 'Tootundide summa peab olema 24h!';
  IF (MOD(COALESCE(NEW.PaAlgMin, 0) + COALESCE(NEW.PaKestus, 0), 1440) <> MOD(COALESCE(NEW.OhAlgMin, 0), 1440)) THEN
    EXCEPTION EXP_TooHMeetod 'Ohtutunnid peavad algama peale paevatundide loppu!';
  IF (MOD(COALESCE(NEW.OhAlgMin, 0) + COALESCE(NEW.OhKestus, 0), 1440) <> MOD(COALESCE(NEW.OoAlgMin, 0), 1440)) THEN
    EXCEPTION EXP_TooHMeetod 'Ootunnid peavad algama peale ohtutundide loppu!';
  IF (MOD(COALESCE(NEW.OoAlgMin, 0) + COALESCE(NEW.OoKestus, 0), 1440) <> MOD(COALESCE(NEW.PaAlgMin, 0), 1440)) THEN
    EXCEPTION EXP_TooHMeetod 'Paevatunnid peavad algama peale ootundide loppu!';
END^

/* A method that a contract used on a day of a locked month keeps everything
   but its name and the exact-holiday-hours switch */
CREATE TRIGGER THM_CheckMayAlter FOR TAB_TootundideMeetod ACTIVE BEFORE UPDATE POSITION 2 AS
DECLARE VARIABLE Avatud DATE;
DECLARE VARIABLE Kasutusel DATE;
BEGIN
  IF (NEW.PyhaLyh IS DISTINCT FROM OLD.PyhaLyh OR NEW.PyLyPT IS DISTINCT FROM OLD.PyLyPT
      OR NEW.TooHKuuluvus IS DISTINCT FROM OLD.TooHKuuluvus
      OR NEW.PaAlgMin IS DISTINCT FROM OLD.PaAlgMin OR NEW.PaKestus IS DISTINCT FROM OLD.PaKestus
      OR NEW.OhAlgMin IS DISTINCT FROM OLD.OhAlgMin OR NEW.OhKestus IS DISTINCT FROM OLD.OhKestus
      OR NEW.OoAlgMin IS DISTINCT FROM OLD.OoAlgMin OR NEW.OoKestus IS DISTINCT FROM OLD.OoKestus) THEN
  BEGIN
    SELECT Avatud FROM AvatudKuu INTO :Avatud;
    IF (Avatud IS NOT NULL) THEN
    BEGIN
      SELECT MAX(G.Kuupaev) FROM TAB_Graafik G JOIN TAB_Tooleping L ON L.UID = G.Tooleping
       WHERE L.TooHLiik = OLD.UID AND G.Kuupaev < :Avatud
        INTO :Kasutusel;
      IF (Kasutusel IS NOT NULL) THEN
        EXCEPTION EXP_TooHMeetod 'Ei saa muuta - kasutusel kuus mis on lukus: '
          || CAST(DATEADD(1 - EXTRACT(DAY FROM Kasutusel) DAY TO Kasutusel) AS VARCHAR(10));
    END
  END
END^

/* The date rules of the seeded holidays, as the program generates them */
CREATE PROCEDURE Pyha_Calc_1(Aasta INTEGER)RETURNS(Result DATE)AS BEGIN SELECT Kuupaev FROM PyhaKuupaev(:Aasta, NULL, NULL, 'calEaster', 0, 2, -1) INTO :Result;SUSPEND;END^
CREATE PROCEDURE Pyha_Calc_2(Aasta INTEGER)RETURNS(Result DATE)AS BEGIN SELECT Kuupaev FROM PyhaKuupaev(:Aasta, NULL, NULL, 'calEaster', 0, 0, 1) INTO :Result;SUSPEND;END^
CREATE PROCEDURE Pyha_Calc_3(Aasta INTEGER)RETURNS(Result DATE)AS BEGIN SELECT Kuupaev FROM PyhaKuupaev(:Aasta, NULL, NULL, 'calEaster', 0, 49, 1) INTO :Result;SUSPEND;END^

SET TERM ; ^
COMMIT WORK;

GRANT SELECT ON TAB_Pyhad TO PROCEDURE KalendriaastaPyhad;
GRANT SELECT ON TAB_PyhaCalcAlgo TO PROCEDURE KalendriaastaPyhad;
GRANT SELECT ON TAB_KuuCalcParams TO PROCEDURE AvatudKuu;
GRANT SELECT ON TAB_KuuCalcParams TO PROCEDURE GET_KuuCalcParams;
GRANT EXECUTE ON PROCEDURE AvatudKuu TO PROCEDURE GET_KuuCalcParams;
GRANT USAGE ON EXCEPTION EXP_Kalender TO PROCEDURE KalendriaastaPyhad;
GRANT EXECUTE ON PROCEDURE PyhaKuupaev TO PROCEDURE KalendriaastaPyhad;
GRANT EXECUTE ON PROCEDURE EasterSunday TO PROCEDURE PyhaKuupaev;
GRANT EXECUTE ON PROCEDURE GetXthWeekDayDate TO PROCEDURE PyhaKuupaev;
GRANT USAGE ON EXCEPTION EXP_Kalender TO PROCEDURE GET_KuuCalcParams;
GRANT EXECUTE ON PROCEDURE PyhaKuupaev TO PROCEDURE Pyha_Calc_1;
GRANT EXECUTE ON PROCEDURE PyhaKuupaev TO PROCEDURE Pyha_Calc_2;
GRANT EXECUTE ON PROCEDURE PyhaKuupaev TO PROCEDURE Pyha_Calc_3;
GRANT USAGE ON EXCEPTION EXP_TooHMeetod TO TRIGGER THM_CheckDataOK;
GRANT USAGE ON EXCEPTION EXP_TooHMeetod TO TRIGGER THM_CheckMayAlter;
GRANT EXECUTE ON PROCEDURE AvatudKuu TO TRIGGER THM_CheckMayAlter;
GRANT SELECT ON TAB_Graafik TO TRIGGER THM_CheckMayAlter;
GRANT SELECT ON TAB_Tooleping TO TRIGGER THM_CheckMayAlter;
GRANT EXECUTE ON PROCEDURE EasterSunday TO PUBLIC;
GRANT EXECUTE ON PROCEDURE GetXthWeekDayDate TO PUBLIC;
GRANT EXECUTE ON PROCEDURE PyhaKuupaev TO PUBLIC;
GRANT EXECUTE ON FUNCTION KuuEsimene TO PUBLIC;
GRANT EXECUTE ON FUNCTION KuuPikkus TO PUBLIC;
GRANT EXECUTE ON PROCEDURE KalendriaastaPyhad TO PUBLIC;
GRANT EXECUTE ON PROCEDURE AvatudKuu TO PUBLIC;
GRANT EXECUTE ON PROCEDURE GET_KuuCalcParams TO PUBLIC;
GRANT EXECUTE ON PROCEDURE Pyha_Calc_1 TO PUBLIC;
GRANT EXECUTE ON PROCEDURE Pyha_Calc_2 TO PUBLIC;
GRANT EXECUTE ON PROCEDURE Pyha_Calc_3 TO PUBLIC;
COMMIT WORK;

/* Estonian public holidays: Good Friday, Easter Sunday and Pentecost by their
   rule, the others on a fixed date; the working day before New Year's Day,
   Independence Day, Victory Day and Christmas Eve is shortened */
INSERT INTO TAB_PyhaCalcAlgo (UID, FncName, Liik, Kuu, Paevi, Param) VALUES (1, 'Pyha_Calc_1', 'calEaster', 0, 2, -1);
INSERT INTO TAB_PyhaCalcAlgo (UID, FncName, Liik, Kuu, Paevi, Param) VALUES (2, 'Pyha_Calc_2', 'calEaster', 0, 0, 1);
INSERT INTO TAB_PyhaCalcAlgo (UID, FncName, Liik, Kuu, Paevi, Param) VALUES (3, 'Pyha_Calc_3', 'calEaster', 0, 49, 1);
INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) VALUES (1, 'Uusaasta', 1, 1990, 0, 1, 1, NULL, 'T');
INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) VALUES (2, 'Iseseisvuspäev', 1, 1990, 0, 2, 24, NULL, 'T');
INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) VALUES (3, 'Suur reede', 1, 1990, 0, 1, 2, 1, 'F');
INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) VALUES (4, 'Ülestõusmispühade 1. püha', 1, 1990, 0, 1, 0, 2, 'F');
INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) VALUES (5, 'Kevadpüha', 1, 1990, 0, 5, 1, NULL, 'F');
INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) VALUES (6, 'Nelipühade 1. püha', 1, 1990, 0, 1, 49, 3, 'F');
INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) VALUES (7, 'Võidupüha', 1, 1990, 0, 6, 23, NULL, 'T');
INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) VALUES (8, 'Jaanipäev', 1, 1990, 0, 6, 24, NULL, 'F');
INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) VALUES (9, 'Taasiseseisvumispäev', 1, 1990, 0, 8, 20, NULL, 'F');
INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) VALUES (10, 'Jõululaupäev', 1, 1990, 0, 12, 24, NULL, 'T');
INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) VALUES (11, 'Esimene jõulupüha', 1, 1990, 0, 12, 25, NULL, 'F');
INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) VALUES (12, 'Teine jõulupüha', 1, 1990, 0, 12, 26, NULL, 'F');
SET GENERATOR GEN_TAB_PyhaCalcAlgo TO 3;
SET GENERATOR GEN_TAB_Pyhad TO 12;
COMMIT WORK;

/* ==========================================================================
   Month locks: every month before the first open month is locked. Months are
   locked from the past on and opened from the newest locked month back, by the
   month lock dialog (SET_KuuLukusOlek) and at every login (LukustaVanaKuu).
   Holidays that a locked month or a past year already counts with cannot be
   changed. The teams of a month are read through their memberships.
   ========================================================================== */

CREATE EXCEPTION EXP_KuuLukus 'Kuu on lukus: kuu andmeid ei saa enam muuta';
CREATE EXCEPTION EXP_Pyha 'Püha andmeid ei saa tagantjargi muuta';
COMMIT WORK;

SET TERM ^ ;

/* Makes the month of IAvatud the first open month: stored months before it
   locked, from it on open. The months that become locked get their rows, with
   the values they were read with, so that a later change of a neighbouring month
   no longer changes them: from the old first open month (while nothing is
   locked, from the first stored month) on, and always the month before IAvatud,
   whose locked row keeps every month before it locked; the new open month gets
   its row too */
CREATE PROCEDURE KuuLukusPiir (IAvatud DATE)
AS
DECLARE VARIABLE Vana DATE;
DECLARE VARIABLE K DATE;
DECLARE VARIABLE ID INTEGER;
DECLARE VARIABLE NormMin INTEGER;
DECLARE VARIABLE PyhaLyh INTEGER;
BEGIN
  IAvatud = DATEADD(1 - EXTRACT(DAY FROM IAvatud) DAY TO IAvatud);
  SELECT Avatud FROM AvatudKuu INTO :Vana;
  IF (Vana IS NULL) THEN
    SELECT MIN(Kuupaev) FROM TAB_KuuCalcParams INTO :Vana;
  K = IAvatud;
  IF (EXTRACT(YEAR FROM IAvatud) > 1 OR EXTRACT(MONTH FROM IAvatud) > 1) THEN
    K = DATEADD(-1 MONTH TO IAvatud);
  IF (Vana < K) THEN
    K = Vana;
  WHILE (K <= IAvatud) DO
  BEGIN
    ID = EXTRACT(YEAR FROM K) * 100 + EXTRACT(MONTH FROM K);
    IF (NOT EXISTS (SELECT 1 FROM TAB_KuuCalcParams WHERE UID = :ID)) THEN
    BEGIN
      SELECT NormMin, PyhaLyh FROM GET_KuuCalcParams(EXTRACT(YEAR FROM :K), EXTRACT(MONTH FROM :K))
        INTO :NormMin, :PyhaLyh;
      INSERT INTO TAB_KuuCalcParams (UID, Aasta, Kuu, Lukus, NormMin, PyhaLyh)
      VALUES (:ID, EXTRACT(YEAR FROM :K), EXTRACT(MONTH FROM :K), IIF(:K < :IAvatud, 'T', 'F'), :NormMin, :PyhaLyh);
    END
    K = DATEADD(1 MONTH TO K);
  END
  UPDATE TAB_KuuCalcParams SET Lukus = 'T' WHERE Kuupaev < :IAvatud AND Lukus IS DISTINCT FROM 'T';
  UPDATE TAB_KuuCalcParams SET Lukus = 'F' WHERE Kuupaev >= :IAvatud AND Lukus IS DISTINCT FROM 'F';
END^

/* Locks ('T') or opens ('F') a month. Locks run from the past on: locking a
   month locks every month before it, opening one opens every month after it, so
   that the first open month stays the border between the two */
CREATE PROCEDURE SET_KuuLukusOlek (IAasta INTEGER, IKuu INTEGER, ILukus CHAR(1))
AS
DECLARE VARIABLE Kuu DATE;
DECLARE VARIABLE Avatud DATE;
BEGIN
  IF (IAasta IS NULL OR IKuu IS NULL OR IAasta NOT BETWEEN 1 AND 9999 OR IKuu NOT BETWEEN 1 AND 12
      OR (IAasta = 9999 AND IKuu = 12 AND ILukus = 'T')) THEN
    EXCEPTION EXP_Kalender 'Vigane kuu: ' || COALESCE(IKuu, 'NULL') || '/' || COALESCE(IAasta, 'NULL');
  IF (ILukus IS NULL OR ILukus NOT IN ('T', 'F')) THEN
    EXCEPTION EXP_Kalender 'Kuu lukustuse olek peab olema T või F: ' || COALESCE(ILukus, 'NULL');
  Kuu = KuuEsimene(IAasta, IKuu);
  SELECT Avatud FROM AvatudKuu INTO :Avatud;
  IF (ILukus = 'T') THEN
  BEGIN
    Kuu = DATEADD(1 MONTH TO Kuu);
    IF (Avatud IS NULL OR Avatud < Kuu) THEN
      Avatud = Kuu;
    EXECUTE PROCEDURE KuuLukusPiir(Avatud);
  END
  ELSE IF (Avatud IS NOT NULL) THEN
  BEGIN
    IF (Kuu < Avatud) THEN
      Avatud = Kuu;
    EXECUTE PROCEDURE KuuLukusPiir(Avatud);
  END
END^

/* Run at every login. With the lock interval N of the setting AutoLockInt
   (1..12) every month that lies more than N months before the current month is
   locked: in December 2026 with N = 1 the months up to October 2026, so that
   November stays open through December. 0, a missing row or any other value
   locks nothing, and no month is ever opened here. A workstation that logs in
   while another one locks the same months leaves the locking to that one */
CREATE PROCEDURE LukustaVanaKuu
AS
DECLARE VARIABLE Tekst VARCHAR(8000);
DECLARE VARIABLE N INTEGER;
DECLARE VARIABLE Piir DATE;
DECLARE VARIABLE Avatud DATE;
BEGIN
  SELECT TRIM(ParVal) FROM SYS_ParamSys WHERE Name = 'AutoLockInt' INTO :Tekst;
  IF (Tekst IS NULL OR Tekst NOT SIMILAR TO '[0-9]{1,2}') THEN
    EXIT;
  N = CAST(Tekst AS INTEGER);
  IF (N NOT BETWEEN 1 AND 12) THEN
    EXIT;
  Piir = DATEADD(-N MONTH TO DATEADD(1 - EXTRACT(DAY FROM CURRENT_DATE) DAY TO CURRENT_DATE));
  SELECT Avatud FROM AvatudKuu INTO :Avatud;
  IF (Avatud IS NULL OR Avatud < Piir) THEN
  BEGIN
    EXECUTE PROCEDURE KuuLukusPiir(Piir);
    WHEN GDSCODE lock_conflict, GDSCODE deadlock, GDSCODE update_conflict, GDSCODE unique_key_violation DO
      EXIT;
  END
END^

/* What a holiday gives the locked months, the months before IAvatud: one row a
   year, with the date, the kind and the shortening flag when its date lies
   before IAvatud, and only the shortening of the day before (the last locked
   day) when its date is IAvatud itself */
CREATE PROCEDURE PyhaLukusesKuus (IAvatud DATE, AlgAasta INTEGER, LopAasta INTEGER, Liik INTEGER,
  Lyhendab CHAR(1), Kuu INTEGER, Paev INTEGER, RLiik VARCHAR(31), RKuu INTEGER, RPaevi INTEGER, RParam INTEGER)
RETURNS (Kuupaev DATE, Moju VARCHAR(40))
AS
DECLARE VARIABLE Aasta INTEGER;
DECLARE VARIABLE Viimane INTEGER;
DECLARE VARIABLE D DATE;
BEGIN
  IF (IAvatud IS NULL OR AlgAasta IS NULL) THEN
    EXIT;
  Aasta = MAXVALUE(AlgAasta, 1);
  Viimane = EXTRACT(YEAR FROM IAvatud);
  IF (LopAasta > 0 AND LopAasta < Viimane) THEN
    Viimane = LopAasta;
  WHILE (Aasta <= Viimane) DO
  BEGIN
    SELECT Kuupaev FROM PyhaKuupaev(:Aasta, :Kuu, :Paev, :RLiik, :RKuu, :RPaevi, :RParam) INTO :D;
    IF (D < IAvatud) THEN
    BEGIN
      Kuupaev = D;
      Moju = COALESCE(Liik, 0) || '|' || COALESCE(Lyhendab, 'F');
      SUSPEND;
    END
    ELSE IF (D = IAvatud AND Liik = 1 AND Lyhendab = 'T') THEN
    BEGIN
      Kuupaev = D - 1;
      Moju = 'eelne';
      SUSPEND;
    END
    Aasta = Aasta + 1;
  END
END^

/* The two rules on changing a holiday, given its values before (V...) and after
   (U...), all NULL for a holiday being added or deleted, with its rule's values
   (R...): a holiday that already counted in an earlier year keeps everything but
   its name and last year, and nothing may change what a locked month counts with */
CREATE PROCEDURE PyhaMuutus (Nimi VARCHAR(100),
  VAlgAasta INTEGER, VLopAasta INTEGER, VLiik INTEGER, VLyhendab CHAR(1), VKuu INTEGER, VPaev INTEGER,
  VRLiik VARCHAR(31), VRKuu INTEGER, VRPaevi INTEGER, VRParam INTEGER,
  UAlgAasta INTEGER, ULopAasta INTEGER, ULiik INTEGER, ULyhendab CHAR(1), UKuu INTEGER, UPaev INTEGER,
  URLiik VARCHAR(31), URKuu INTEGER, URPaevi INTEGER, URParam INTEGER)
AS
DECLARE VARIABLE Avatud DATE;
DECLARE VARIABLE Kuupaev DATE;
BEGIN
  IF (VAlgAasta < EXTRACT(YEAR FROM CURRENT_DATE) AND UAlgAasta IS NOT NULL
      AND (UAlgAasta IS DISTINCT FROM VAlgAasta OR ULiik IS DISTINCT FROM VLiik
        OR ULyhendab IS DISTINCT FROM VLyhendab OR UKuu IS DISTINCT FROM VKuu OR UPaev IS DISTINCT FROM VPaev
        OR URLiik IS DISTINCT FROM VRLiik OR URKuu IS DISTINCT FROM VRKuu
        OR URPaevi IS DISTINCT FROM VRPaevi OR URParam IS DISTINCT FROM VRParam)) THEN
    EXCEPTION EXP_Pyha 'Püha "' || COALESCE(Nimi, '') || '" kehtib aastast ' || VAlgAasta
      || ': püha andmeid (va nimi ja lõppaasta) ei saa tagantjargi muuta';
  SELECT Avatud FROM AvatudKuu INTO :Avatud;
  IF (Avatud IS NULL) THEN
    EXIT;
  SELECT FIRST 1 COALESCE(V.Kuupaev, U.Kuupaev)
    FROM PyhaLukusesKuus(:Avatud, :VAlgAasta, :VLopAasta, :VLiik, :VLyhendab, :VKuu, :VPaev,
                         :VRLiik, :VRKuu, :VRPaevi, :VRParam) V
    FULL JOIN PyhaLukusesKuus(:Avatud, :UAlgAasta, :ULopAasta, :ULiik, :ULyhendab, :UKuu, :UPaev,
                              :URLiik, :URKuu, :URPaevi, :URParam) U
      ON U.Kuupaev = V.Kuupaev AND U.Moju = V.Moju
   WHERE U.Kuupaev IS NULL OR V.Kuupaev IS NULL
   ORDER BY 1
    INTO :Kuupaev;
  IF (Kuupaev IS NOT NULL) THEN
    EXCEPTION EXP_KuuLukus 'Püha muudaks lukus kuud ' || EXTRACT(YEAR FROM Kuupaev) || '.'
      || LPAD(EXTRACT(MONTH FROM Kuupaev), 2, '0') || ': kuu andmeid ei saa enam muuta';
END^

/* Every writer of holidays meets the two rules */
CREATE TRIGGER PYH_Lukus FOR TAB_Pyhad ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 5 AS
DECLARE VARIABLE VLiik VARCHAR(31);
DECLARE VARIABLE VKuu INTEGER;
DECLARE VARIABLE VPaevi INTEGER;
DECLARE VARIABLE VParam INTEGER;
DECLARE VARIABLE ULiik VARCHAR(31);
DECLARE VARIABLE UKuu INTEGER;
DECLARE VARIABLE UPaevi INTEGER;
DECLARE VARIABLE UParam INTEGER;
BEGIN
  SELECT Liik, Kuu, Paevi, Param FROM TAB_PyhaCalcAlgo WHERE UID = OLD.CalcAlgo INTO :VLiik, :VKuu, :VPaevi, :VParam;
  SELECT Liik, Kuu, Paevi, Param FROM TAB_PyhaCalcAlgo WHERE UID = NEW.CalcAlgo INTO :ULiik, :UKuu, :UPaevi, :UParam;
  EXECUTE PROCEDURE PyhaMuutus(COALESCE(OLD.Nimi, NEW.Nimi),
    OLD.AlgAasta, OLD.LopAasta, OLD.Liik, OLD.Lyhendab, OLD.Kuu, OLD.Paev, :VLiik, :VKuu, :VPaevi, :VParam,
    NEW.AlgAasta, NEW.LopAasta, NEW.Liik, NEW.Lyhendab, NEW.Kuu, NEW.Paev, :ULiik, :UKuu, :UPaevi, :UParam);
END^

/* A date rule meets them for every holiday that follows it */
CREATE TRIGGER PCA_Lukus FOR TAB_PyhaCalcAlgo ACTIVE BEFORE UPDATE POSITION 5 AS
DECLARE VARIABLE Nimi VARCHAR(100);
DECLARE VARIABLE AlgAasta INTEGER;
DECLARE VARIABLE LopAasta INTEGER;
DECLARE VARIABLE Liik INTEGER;
DECLARE VARIABLE Lyhendab CHAR(1);
DECLARE VARIABLE Kuu INTEGER;
DECLARE VARIABLE Paev INTEGER;
BEGIN
  IF (NEW.Liik IS NOT DISTINCT FROM OLD.Liik AND NEW.Kuu IS NOT DISTINCT FROM OLD.Kuu
      AND NEW.Paevi IS NOT DISTINCT FROM OLD.Paevi AND NEW.Param IS NOT DISTINCT FROM OLD.Param) THEN
    EXIT;
  FOR SELECT Nimi, AlgAasta, LopAasta, Liik, Lyhendab, Kuu, Paev FROM TAB_Pyhad WHERE CalcAlgo = OLD.UID
      INTO :Nimi, :AlgAasta, :LopAasta, :Liik, :Lyhendab, :Kuu, :Paev
  DO
    EXECUTE PROCEDURE PyhaMuutus(:Nimi,
      :AlgAasta, :LopAasta, :Liik, :Lyhendab, :Kuu, :Paev, OLD.Liik, OLD.Kuu, OLD.Paevi, OLD.Param,
      :AlgAasta, :LopAasta, :Liik, :Lyhendab, :Kuu, :Paev, NEW.Liik, NEW.Kuu, NEW.Paevi, NEW.Param);
END^

SET TERM ; ^
COMMIT WORK;

/* The teams with the periods of their memberships, one row a membership: a team
   is active in a month when one of its rows overlaps the month (lists read it
   distinct) */
CREATE VIEW VIEW_Tiimid (UID, Nimi, Alates, Kuni) AS
SELECT T.UID, T.Nimi, M.Alates, M.Kuni
  FROM TAB_Team T JOIN TAB_TeamMembers M ON M.Team = T.UID;
COMMIT WORK;

GRANT SELECT ON TAB_KuuCalcParams TO PROCEDURE KuuLukusPiir;
GRANT INSERT, UPDATE ON TAB_KuuCalcParams TO PROCEDURE KuuLukusPiir;
GRANT EXECUTE ON PROCEDURE AvatudKuu TO PROCEDURE KuuLukusPiir;
GRANT EXECUTE ON PROCEDURE GET_KuuCalcParams TO PROCEDURE KuuLukusPiir;
GRANT EXECUTE ON PROCEDURE AvatudKuu TO PROCEDURE SET_KuuLukusOlek;
GRANT EXECUTE ON PROCEDURE KuuLukusPiir TO PROCEDURE SET_KuuLukusOlek;
GRANT USAGE ON EXCEPTION EXP_Kalender TO PROCEDURE SET_KuuLukusOlek;
GRANT SELECT ON SYS_ParamSys TO PROCEDURE LukustaVanaKuu;
GRANT EXECUTE ON PROCEDURE AvatudKuu TO PROCEDURE LukustaVanaKuu;
GRANT EXECUTE ON PROCEDURE KuuLukusPiir TO PROCEDURE LukustaVanaKuu;
GRANT EXECUTE ON PROCEDURE PyhaKuupaev TO PROCEDURE PyhaLukusesKuus;
GRANT EXECUTE ON PROCEDURE AvatudKuu TO PROCEDURE PyhaMuutus;
GRANT EXECUTE ON PROCEDURE PyhaLukusesKuus TO PROCEDURE PyhaMuutus;
GRANT USAGE ON EXCEPTION EXP_KuuLukus TO PROCEDURE PyhaMuutus;
GRANT USAGE ON EXCEPTION EXP_Pyha TO PROCEDURE PyhaMuutus;
GRANT SELECT ON TAB_PyhaCalcAlgo TO TRIGGER PYH_Lukus;
GRANT EXECUTE ON PROCEDURE PyhaMuutus TO TRIGGER PYH_Lukus;
GRANT SELECT ON TAB_Pyhad TO TRIGGER PCA_Lukus;
GRANT EXECUTE ON PROCEDURE PyhaMuutus TO TRIGGER PCA_Lukus;
/* Every session locks old months at login; the month lock dialog is not the viewer's */
GRANT EXECUTE ON PROCEDURE LukustaVanaKuu TO PUBLIC;
/* Opening and locking a month is the administrator's; the login's lock of old months (LukustaVanaKuu) is
   everybody's, as it only ever locks */
GRANT EXECUTE ON PROCEDURE SET_KuuLukusOlek TO ROLE WEX_ADMIN, USER DOROROZO;
GRANT SELECT ON VIEW_Tiimid TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
COMMIT WORK;

/* ==========================================================================
   Contracts and the owners that group them: storing a contract version (a new
   version ends the one it follows), the attributes of a version, the extra
   units of a contract, the contracts and employees of a unit, the teams of a
   project, and what other units' staff and which shifts a unit's schedule holds.
   A version's extra units and team memberships end with it.
   ========================================================================== */

CREATE EXCEPTION EXP_Tooleping 'Töölepingu viga';
CREATE EXCEPTION EXP_LisaAllyksus 'Lisaallüksuse periood peab jääma töölepingu kehtivuse aega!';
CREATE EXCEPTION EXP_LisaAllyksusKuupaev 'Lisaallüksuse alguskuupäev peab olema määratud ega saa olla hilisem kui lõppkuupäev!';
CREATE EXCEPTION EXP_LepinguLisa 'Töölepingu uus versioon peab algama hiljem kui eelmine versioon!';
COMMIT WORK;

/* Every contract of a unit: its own unit over the contract's period and its extra units over theirs */
CREATE VIEW VIEW_Yksuse_Lepingud (Perenimi, Eesnimi, LepinguNr, Tooleping, Allyksus, Amet, Alates, Kuni) AS
SELECT T.Perenimi, T.Eesnimi, L.ExtID, L.UID, L.Allyksus, L.Amet, L.Alates, L.Kuni
  FROM TAB_Tooleping L JOIN TAB_Tootaja T ON T.UID = L.Tooline
UNION ALL
SELECT T.Perenimi, T.Eesnimi, L.ExtID, L.UID, X.Allyksus, L.Amet, X.Alates, X.Kuni
  FROM TAB_TLExAY X JOIN TAB_Tooleping L ON L.UID = X.Tooleping JOIN TAB_Tootaja T ON T.UID = L.Tooline;

/* The units the logged-in user may see: every unit for access class 3 (all), the listed ones for 1 and 2,
   none for 0 or for a login that is no system user */
CREATE VIEW VIEW_Usr_Allyksus (UID, Nimi) AS
SELECT A.UID, A.Nimi
  FROM SYS_WEX_Users U JOIN TAB_Allyksus A ON U.AYksLPK = 3
    OR (U.AYksLPK IN (1, 2) AND EXISTS (SELECT 1 FROM SYS_UsrR_Allyksus R WHERE R.UserID = U.UID AND R.Allyksus = A.UID))
 WHERE UPPER(U.UserName) = CURRENT_USER;

/* Every employee with each of its contract versions (one row with empty contract columns when none) */
CREATE VIEW VIEW_Tootaja_Lepingud (UID, PrevTLep, Tooline, Eesnimi, Perenimi, Isikukood, ExtID, LepinguNr,
  Allyksus, Osakond, Amet, Projekt, Koormus, Tariif, OsalKoef, YHPeriood, YHPAlgKuu, Parool, Alates, Kuni) AS
SELECT L.UID, L.PrevTLep, T.UID, T.Eesnimi, T.Perenimi, T.Isikukood, T.ExtID, L.ExtID,
       L.Allyksus, L.Osakond, L.Amet, L.Projekt, L.Koormus, L.Tariif, L.OsalKoef, L.YHPeriood, L.YHPAlgKuu, L.Parool,
       L.Alates, L.Kuni
  FROM TAB_Tootaja T LEFT JOIN TAB_Tooleping L ON L.Tooline = T.UID;

/* The teams whose members worked on a project: one row per schedule activity (or activity-less item) on
   the project, by the activity's project or else the contract's, on a day of the membership */
CREATE VIEW VIEW_Projektis_Osalejad (Projekt, Team, TeamName, Kuupaev) AS
SELECT COALESCE(A.Projekt, L.Projekt), M.Team, TM.Nimi, G.Kuupaev
  FROM TAB_Graafik G
  JOIN TAB_Tooleping L ON L.UID = G.Tooleping
  LEFT JOIN TAB_GrPaevaTood A ON A.Graafik = G.UID
  JOIN TAB_TeamMembers M ON M.Tooleping = G.Tooleping AND M.Alates <= G.Kuupaev
                        AND (M.Kuni IS NULL OR M.Kuni >= G.Kuupaev)
  JOIN TAB_Team TM ON TM.UID = M.Team
 WHERE COALESCE(A.Projekt, L.Projekt) IS NOT NULL;
COMMIT WORK;

SET TERM ^ ;

/* Stores a contract version. A non-zero UID updates that row. Otherwise a new row is made; with a previous
   version the new one is written with the chain link and the previous one's contract number, takes over the
   previous one's schedule items and extra pays from its start on (items of absence kinds 2 and 3 are written
   again as new rows, with their activities), and the previous version ends the day before. The new row is
   written once: an import continues thousands of versions. Zero references and empty texts are stored as
   NULL. */
CREATE PROCEDURE AddOrUpdateTooleping (UID INTEGER, PrevTLep INTEGER, Tooline INTEGER, Allyksus INTEGER,
  Amet INTEGER, Osakond INTEGER, Projekt INTEGER, TooHLiik INTEGER, NormHLiik INTEGER, NormPH INTEGER,
  ExtID VARCHAR(40), Koormus NUMERIC(18,4), Tariif NUMERIC(18,4), YHPeriood INTEGER, YHPAlgKuu INTEGER,
  Parool VARCHAR(40), Alates DATE, Kuni DATE)
RETURNS (LepinguID INTEGER)
AS
DECLARE VARIABLE Vana INTEGER;
DECLARE VARIABLE Uus INTEGER;
BEGIN
  IF (PrevTLep = 0) THEN PrevTLep = NULL;
  IF (Tooline = 0) THEN Tooline = NULL;
  IF (Allyksus = 0) THEN Allyksus = NULL;
  IF (Amet = 0) THEN Amet = NULL;
  IF (Osakond = 0) THEN Osakond = NULL;
  IF (Projekt = 0) THEN Projekt = NULL;
  IF (TooHLiik = 0) THEN TooHLiik = NULL;
  IF (TRIM(ExtID) = '') THEN ExtID = NULL;
  IF (Parool = '') THEN Parool = NULL;
  IF (COALESCE(UID, 0) <> 0) THEN
  BEGIN
    UPDATE TAB_Tooleping SET Tooline = :Tooline, Allyksus = :Allyksus, Amet = :Amet, Osakond = :Osakond,
           Projekt = :Projekt, TooHLiik = :TooHLiik, NormHLiik = :NormHLiik, NormPH = :NormPH, ExtID = :ExtID,
           Koormus = :Koormus, Tariif = :Tariif, YHPeriood = :YHPeriood, YHPAlgKuu = :YHPAlgKuu,
           Parool = :Parool, Alates = :Alates, Kuni = :Kuni
     WHERE UID = :UID;
    IF (ROW_COUNT = 0) THEN
      EXCEPTION EXP_Tooleping 'Toolepingut UID = ' || UID || ' ei eksisteeri';
    LepinguID = UID;
  END
  ELSE
  BEGIN
    LepinguID = GEN_ID(GEN_TAB_Tooleping, 1);
    IF (PrevTLep IS NOT NULL) THEN
      ExtID = (SELECT ExtID FROM TAB_Tooleping WHERE UID = :PrevTLep);
    INSERT INTO TAB_Tooleping (UID, PrevTLep, Tooline, Allyksus, Amet, Osakond, Projekt, TooHLiik, NormHLiik, NormPH,
           ExtID, Koormus, Tariif, YHPeriood, YHPAlgKuu, Parool, Alates, Kuni)
    VALUES (:LepinguID, :PrevTLep, :Tooline, :Allyksus, :Amet, :Osakond, :Projekt, :TooHLiik, :NormHLiik, :NormPH,
           :ExtID, :Koormus, :Tariif, :YHPeriood, :YHPAlgKuu, :Parool, :Alates, :Kuni);
    IF (PrevTLep IS NOT NULL) THEN
    BEGIN
      FOR SELECT G.UID FROM TAB_Graafik G JOIN TAB_Vahetus V ON V.UID = G.Vahetus
           WHERE G.Tooleping = :PrevTLep AND G.Kuupaev >= :Alates AND V.Liik IN (2, 3)
          INTO :Vana DO
      BEGIN
        Uus = GEN_ID(GEN_TAB_Graafik, 1);
        INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping, Mustand)
          SELECT :Uus, Kuupaev, Vahetus, :LepinguID, Mustand FROM TAB_Graafik WHERE UID = :Vana;
        UPDATE TAB_GrPaevaTood SET Graafik = :Uus WHERE Graafik = :Vana;
        DELETE FROM TAB_Graafik WHERE UID = :Vana;
      END
      UPDATE TAB_Graafik SET Tooleping = :LepinguID WHERE Tooleping = :PrevTLep AND Kuupaev >= :Alates;
      UPDATE TAB_GrLisatasu SET Tooleping = :LepinguID WHERE Tooleping = :PrevTLep AND Kuupaev >= :Alates;
      UPDATE TAB_Tooleping SET Kuni = :Alates - 1 WHERE UID = :PrevTLep;
    END
  END
  SUSPEND;
END^

/* Records an attribute for a contract version when it is not there yet */
CREATE PROCEDURE LisaToolepinguleTunnus (ITooleping INTEGER, ITunnus INTEGER)
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM TAB_TLTunnused WHERE Tooleping = :ITooleping AND Tunnus = :ITunnus)) THEN
    INSERT INTO TAB_TLTunnused (Tooleping, Tunnus) VALUES (:ITooleping, :ITunnus);
END^

/* Contracts of other units (narrowed to a job title unless NULL) with work placed in the unit in the range */
CREATE PROCEDURE VoorasAllyksusesTootanud (IAlates DATE, IKuni DATE, IAllyksus INTEGER, IAmet INTEGER)
RETURNS (Tooleping INTEGER)
AS
BEGIN
  FOR SELECT DISTINCT G.Tooleping
        FROM TAB_Graafik G
        JOIN TAB_GrPaevaTood A ON A.Graafik = G.UID
        JOIN TAB_Tooleping L ON L.UID = G.Tooleping
       WHERE G.Kuupaev BETWEEN :IAlates AND :IKuni AND A.Allyksus = :IAllyksus
         AND L.Allyksus IS DISTINCT FROM :IAllyksus AND (:IAmet IS NULL OR L.Amet = :IAmet)
      INTO :Tooleping DO
    SUSPEND;
END^

/* Shifts in the unit's schedule in the range (its contracts' items and items with work placed in it),
   narrowed to a shift kind unless NULL; Liik is the shift's kind */
CREATE PROCEDURE AllyksusesKasutatudVahetused (IAllyksus INTEGER, IAlates DATE, IKuni DATE, ILiik INTEGER)
RETURNS (Vahetus INTEGER, Liik INTEGER)
AS
BEGIN
  /* Two reads through the unit's own indexes (its contracts; the activities placed in it): one condition
     with OR walks the date index over the whole organisation. The reads name their plans: the kind's
     condition, and the statistics of a column that is mostly empty, steer the optimizer to a walk over every
     item of the range again. */
  FOR SELECT G.Vahetus, V.Liik
        FROM TAB_Tooleping L
        JOIN TAB_Graafik G ON G.Tooleping = L.UID
        JOIN TAB_Vahetus V ON V.UID = G.Vahetus
       WHERE L.Allyksus = :IAllyksus AND G.Kuupaev BETWEEN :IAlates AND :IKuni
         AND (:ILiik IS NULL OR V.Liik = :ILiik)
        PLAN JOIN (L INDEX (FK_TLP_ALLYKSUS), G INDEX (IX_GRF_LEPING), V INDEX (PK_TAB_VAHETUS))
      UNION
      SELECT G.Vahetus, V.Liik
        FROM TAB_GrPaevaTood A
        JOIN TAB_Graafik G ON G.UID = A.Graafik
        JOIN TAB_Vahetus V ON V.UID = G.Vahetus
       WHERE A.Allyksus = :IAllyksus AND G.Kuupaev BETWEEN :IAlates AND :IKuni
         AND (:ILiik IS NULL OR V.Liik = :ILiik)
        PLAN JOIN (A INDEX (FK_GPT_ALLYKSUS), G INDEX (PK_TAB_GRAAFIK), V INDEX (PK_TAB_VAHETUS))
      ORDER BY 1, 2
      INTO :Vahetus, :Liik DO
    SUSPEND;
END^

/* Ending a contract version ends its extra units and team memberships that run past it; those that start
   only after the end are left as they are */
CREATE TRIGGER TL_SetKuni FOR TAB_Tooleping ACTIVE AFTER UPDATE POSITION 10 AS
BEGIN
  IF (NEW.Kuni IS NOT NULL AND NEW.Kuni IS DISTINCT FROM OLD.Kuni) THEN
  BEGIN
    UPDATE TAB_TLExAY SET Kuni = NEW.Kuni
     WHERE Tooleping = NEW.UID AND Alates <= NEW.Kuni AND (Kuni IS NULL OR Kuni > NEW.Kuni);
    UPDATE TAB_TeamMembers SET Kuni = NEW.Kuni
     WHERE Tooleping = NEW.UID AND Alates <= NEW.Kuni AND (Kuni IS NULL OR Kuni > NEW.Kuni);
  END
END^

/* An extra unit has a start, does not end before it, and lies inside its contract version's period */
CREATE TRIGGER ExAY_CheckDate FOR TAB_TLExAY ACTIVE BEFORE INSERT OR UPDATE POSITION 1 AS
DECLARE VARIABLE LAlates DATE;
DECLARE VARIABLE LKuni DATE;
BEGIN
  IF (NEW.Alates IS NULL OR NEW.Kuni < NEW.Alates) THEN
    EXCEPTION EXP_LisaAllyksusKuupaev;
  SELECT Alates, Kuni FROM TAB_Tooleping WHERE UID = NEW.Tooleping INTO :LAlates, :LKuni;
  IF (NEW.Alates < LAlates OR (LKuni IS NOT NULL AND (NEW.Kuni IS NULL OR NEW.Kuni > LKuni))) THEN
    EXCEPTION EXP_LisaAllyksus;
END^

/* A version that follows another (a contract annex) starts after it, and is never its own predecessor */
CREATE TRIGGER TL_LepinguLisa FOR TAB_Tooleping ACTIVE BEFORE INSERT OR UPDATE POSITION 1 AS
DECLARE VARIABLE EelmineAlates DATE;
BEGIN
  IF (NEW.PrevTLep IS NOT NULL) THEN
  BEGIN
    IF (NEW.PrevTLep = NEW.UID) THEN
      EXCEPTION EXP_LepinguLisa;
    SELECT Alates FROM TAB_Tooleping WHERE UID = NEW.PrevTLep INTO :EelmineAlates;
    IF (NEW.Alates <= EelmineAlates) THEN
      EXCEPTION EXP_LepinguLisa;
  END
END^

SET TERM ; ^
COMMIT WORK;

GRANT SELECT ON TAB_Tooleping TO VIEW VIEW_Yksuse_Lepingud;
GRANT SELECT ON TAB_Tootaja TO VIEW VIEW_Yksuse_Lepingud;
GRANT SELECT ON TAB_TLExAY TO VIEW VIEW_Yksuse_Lepingud;
GRANT SELECT ON SYS_WEX_Users TO VIEW VIEW_Usr_Allyksus;
GRANT SELECT ON SYS_UsrR_Allyksus TO VIEW VIEW_Usr_Allyksus;
GRANT SELECT ON TAB_Allyksus TO VIEW VIEW_Usr_Allyksus;
GRANT SELECT ON TAB_Tooleping TO VIEW VIEW_Tootaja_Lepingud;
GRANT SELECT ON TAB_Tootaja TO VIEW VIEW_Tootaja_Lepingud;
GRANT SELECT ON TAB_Graafik TO VIEW VIEW_Projektis_Osalejad;
GRANT SELECT ON TAB_Tooleping TO VIEW VIEW_Projektis_Osalejad;
GRANT SELECT ON TAB_GrPaevaTood TO VIEW VIEW_Projektis_Osalejad;
GRANT SELECT ON TAB_TeamMembers TO VIEW VIEW_Projektis_Osalejad;
GRANT SELECT ON TAB_Team TO VIEW VIEW_Projektis_Osalejad;
GRANT SELECT, INSERT, UPDATE ON TAB_Tooleping TO PROCEDURE AddOrUpdateTooleping;
GRANT SELECT, INSERT, UPDATE, DELETE ON TAB_Graafik TO PROCEDURE AddOrUpdateTooleping;
GRANT SELECT, UPDATE ON TAB_GrPaevaTood TO PROCEDURE AddOrUpdateTooleping;
GRANT SELECT, UPDATE ON TAB_GrLisatasu TO PROCEDURE AddOrUpdateTooleping;
GRANT SELECT ON TAB_Vahetus TO PROCEDURE AddOrUpdateTooleping;
GRANT USAGE ON GENERATOR GEN_TAB_Tooleping TO PROCEDURE AddOrUpdateTooleping;
GRANT USAGE ON GENERATOR GEN_TAB_Graafik TO PROCEDURE AddOrUpdateTooleping;
GRANT USAGE ON EXCEPTION EXP_Tooleping TO PROCEDURE AddOrUpdateTooleping;
GRANT SELECT, INSERT ON TAB_TLTunnused TO PROCEDURE LisaToolepinguleTunnus;
GRANT SELECT ON TAB_Graafik TO PROCEDURE VoorasAllyksusesTootanud;
GRANT SELECT ON TAB_GrPaevaTood TO PROCEDURE VoorasAllyksusesTootanud;
GRANT SELECT ON TAB_Tooleping TO PROCEDURE VoorasAllyksusesTootanud;
GRANT SELECT ON TAB_Graafik TO PROCEDURE AllyksusesKasutatudVahetused;
GRANT SELECT ON TAB_GrPaevaTood TO PROCEDURE AllyksusesKasutatudVahetused;
GRANT SELECT ON TAB_Tooleping TO PROCEDURE AllyksusesKasutatudVahetused;
GRANT SELECT ON TAB_Vahetus TO PROCEDURE AllyksusesKasutatudVahetused;
GRANT SELECT, UPDATE ON TAB_TLExAY TO TRIGGER TL_SetKuni;
GRANT SELECT, UPDATE ON TAB_TeamMembers TO TRIGGER TL_SetKuni;
GRANT SELECT ON TAB_Tooleping TO TRIGGER ExAY_CheckDate;
GRANT USAGE ON EXCEPTION EXP_LisaAllyksus TO TRIGGER ExAY_CheckDate;
GRANT USAGE ON EXCEPTION EXP_LisaAllyksusKuupaev TO TRIGGER ExAY_CheckDate;
GRANT SELECT ON TAB_Tooleping TO TRIGGER TL_LepinguLisa;
GRANT USAGE ON EXCEPTION EXP_LepinguLisa TO TRIGGER TL_LepinguLisa;
GRANT SELECT ON VIEW_Yksuse_Lepingud TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT SELECT ON VIEW_Usr_Allyksus TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT SELECT ON VIEW_Tootaja_Lepingud TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT SELECT ON VIEW_Projektis_Osalejad TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT EXECUTE ON PROCEDURE AddOrUpdateTooleping TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, USER DOROROZO;
GRANT EXECUTE ON PROCEDURE LisaToolepinguleTunnus TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, USER DOROROZO;
GRANT EXECUTE ON PROCEDURE VoorasAllyksusesTootanud TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT EXECUTE ON PROCEDURE AllyksusesKasutatudVahetused TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
COMMIT WORK;

/* ==========================================================================
   TAB_GrItmKokku keeps per schedule item what its moments need from its
   activities (the last kind-10 and kind-3 lengths, the first start, the last
   end without kind 11, the count), so that month reads take plain columns
   in place of five subqueries per item. GrItmKokkuArvuta rewrites an item's
   row; TAB_GrPaevaTood_Kokku calls it after every activity change. A row of
   its own keeps TAB_Graafik free of derived updates (its Changed stamp and
   change log stay the user's).
   Tooleping and Kuupaev are the item's when the row was last written: a
   month's reload reads the rows of its contracts and days as a range, where
   a lookup per item would walk the key's index from its root for each one.
   A row keeps them until its activities change again (an item moved since
   is found moved by its own row), and rows written before they existed have
   none.
   ========================================================================== */

CREATE TABLE TAB_GrItmKokku (
  Graafik INTEGER NOT NULL,
  EnneMin INTEGER,
  PealeMin INTEGER,
  TooAlgMin INTEGER,
  TooLopMin INTEGER,
  Tegevusi INTEGER NOT NULL,
  Tooleping INTEGER,
  Kuupaev DATE,
  CONSTRAINT PK_TAB_GrItmKokku PRIMARY KEY (Graafik)
);
ALTER TABLE TAB_GrItmKokku ADD CONSTRAINT FK_GIK_Graafik FOREIGN KEY (Graafik) REFERENCES TAB_Graafik (UID) ON DELETE CASCADE;
CREATE INDEX IX_GIK_Leping ON TAB_GrItmKokku (Tooleping, Kuupaev);
COMMIT WORK;

/* TAB_GrMuutus notes the contract and day of every write to a schedule item,
   its activities or an extra pay (both days of a row moved), with the writing
   transaction's number, so that a month's reload reads what others wrote
   since its last read in place of every row of its months: the notes of the
   transactions numbered from the oldest one still running then. Rows are
   only added, under keys of their own, so writers never meet on them;
   GrMuutusedKustuta drops those older than half an hour. */
CREATE GENERATOR GEN_TAB_GrMuutus;
CREATE TABLE TAB_GrMuutus (
  UID BIGINT NOT NULL,
  Tooleping INTEGER NOT NULL,
  Kuupaev DATE NOT NULL,
  Aeg TIMESTAMP NOT NULL,
  Tx BIGINT DEFAULT CURRENT_TRANSACTION,
  CONSTRAINT PK_TAB_GrMuutus PRIMARY KEY (UID)
);
CREATE INDEX IX_GRM_Tx ON TAB_GrMuutus (Tx);
CREATE INDEX IX_GRM_Aeg ON TAB_GrMuutus (Aeg);
COMMIT WORK;

SET TERM ^ ;

CREATE PROCEDURE GrMuutus (ITooleping INTEGER, IKuupaev DATE) AS
BEGIN
  IF (ITooleping IS NOT NULL AND IKuupaev IS NOT NULL) THEN
    INSERT INTO TAB_GrMuutus (UID, Tooleping, Kuupaev, Aeg, Tx)
    VALUES (GEN_ID(GEN_TAB_GrMuutus, 1), :ITooleping, :IKuupaev, CURRENT_TIMESTAMP, CURRENT_TRANSACTION);
END^

CREATE PROCEDURE GrMuutusedKustuta AS
BEGIN
  DELETE FROM TAB_GrMuutus WHERE Aeg < DATEADD(-30 MINUTE TO CURRENT_TIMESTAMP);
END^

/* A row's write notes its contract and day, and the ones it had before when they differ (NEW is empty when a
   row is deleted, OLD when it is inserted). */
CREATE PROCEDURE GrMuutusRida (NTooleping INTEGER, NKuupaev DATE, OTooleping INTEGER, OKuupaev DATE) AS
BEGIN
  EXECUTE PROCEDURE GrMuutus :NTooleping, :NKuupaev;
  IF (OTooleping IS DISTINCT FROM NTooleping OR OKuupaev IS DISTINCT FROM NKuupaev) THEN
    EXECUTE PROCEDURE GrMuutus :OTooleping, :OKuupaev;
END^

CREATE TRIGGER TAB_Graafik_Muutus FOR TAB_Graafik ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 90 AS
BEGIN
  EXECUTE PROCEDURE GrMuutusRida NEW.Tooleping, NEW.Kuupaev, OLD.Tooleping, OLD.Kuupaev;
END^

/* An extra pay's write is noted as well: a reload reads again only the extra pays whose days have notes. */
CREATE TRIGGER TAB_GrLisatasu_Muutus FOR TAB_GrLisatasu ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 90 AS
BEGIN
  EXECUTE PROCEDURE GrMuutusRida NEW.Tooleping, NEW.Kuupaev, OLD.Tooleping, OLD.Kuupaev;
END^

CREATE PROCEDURE GrItmKokkuArvuta (IGraafik INTEGER) AS
DECLARE VARIABLE ITooleping INTEGER;
DECLARE VARIABLE IKuupaev DATE;
BEGIN
  /* The item itself is gone when its activities go by its cascade. */
  SELECT Tooleping, Kuupaev FROM TAB_Graafik WHERE UID = :IGraafik INTO :ITooleping, :IKuupaev;
  IF (ROW_COUNT = 0) THEN EXIT;
  UPDATE OR INSERT INTO TAB_GrItmKokku (Graafik, Tooleping, Kuupaev, EnneMin, PealeMin, TooAlgMin, TooLopMin, Tegevusi)
  VALUES (:IGraafik, :ITooleping, :IKuupaev,
          (SELECT FIRST 1 X.Kestus FROM TAB_GrPaevaTood X WHERE X.Graafik = :IGraafik AND X.Tegevus = 10
            ORDER BY X.AlgMin DESC, X.UID DESC),
          (SELECT FIRST 1 X.Kestus FROM TAB_GrPaevaTood X WHERE X.Graafik = :IGraafik AND X.Tegevus = 3
            ORDER BY X.AlgMin DESC, X.UID DESC),
          (SELECT MIN(X.AlgMin) FROM TAB_GrPaevaTood X WHERE X.Graafik = :IGraafik),
          (SELECT MAX(X.AlgMin + X.Kestus) FROM TAB_GrPaevaTood X
            WHERE X.Graafik = :IGraafik AND X.Tegevus IS DISTINCT FROM 11),
          (SELECT COUNT(*) FROM TAB_GrPaevaTood X WHERE X.Graafik = :IGraafik))
  MATCHING (Graafik);
  EXECUTE PROCEDURE GrMuutus :ITooleping, :IKuupaev;
END^

CREATE TRIGGER TAB_GrPaevaTood_Kokku FOR TAB_GrPaevaTood ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
  IF (NOT INSERTING) THEN EXECUTE PROCEDURE GrItmKokkuArvuta OLD.Graafik;
  IF (INSERTING OR (UPDATING AND NEW.Graafik IS DISTINCT FROM OLD.Graafik)) THEN
    EXECUTE PROCEDURE GrItmKokkuArvuta NEW.Graafik;
END^

SET TERM ; ^
COMMIT WORK;

GRANT SELECT ON TAB_Graafik TO PROCEDURE GrItmKokkuArvuta;
GRANT SELECT ON TAB_GrPaevaTood TO PROCEDURE GrItmKokkuArvuta;
GRANT SELECT, INSERT, UPDATE ON TAB_GrItmKokku TO PROCEDURE GrItmKokkuArvuta;
GRANT EXECUTE ON PROCEDURE GrItmKokkuArvuta TO TRIGGER TAB_GrPaevaTood_Kokku;
GRANT INSERT ON TAB_GrMuutus TO PROCEDURE GrMuutus;
GRANT USAGE ON GENERATOR GEN_TAB_GrMuutus TO PROCEDURE GrMuutus;
GRANT EXECUTE ON PROCEDURE GrMuutus TO PROCEDURE GrMuutusRida;
GRANT EXECUTE ON PROCEDURE GrMuutusRida TO TRIGGER TAB_Graafik_Muutus;
GRANT EXECUTE ON PROCEDURE GrMuutusRida TO TRIGGER TAB_GrLisatasu_Muutus;
GRANT EXECUTE ON PROCEDURE GrMuutus TO PROCEDURE GrItmKokkuArvuta;
GRANT SELECT, DELETE ON TAB_GrMuutus TO PROCEDURE GrMuutusedKustuta;
/* Whoever reads the schedule reads what was written lately, and drops what is old. */
GRANT SELECT ON TAB_GrMuutus TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT EXECUTE ON PROCEDURE GrMuutusedKustuta TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
/* A month's reload compares each item's row version here with the one it read: whoever reads the activities reads it. */
GRANT SELECT ON TAB_GrItmKokku TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
COMMIT WORK;

/* The same summary for the items of month plans and their activities */
CREATE TABLE TAB_PlaanGrItmKokku (
  Graafik INTEGER NOT NULL,
  EnneMin INTEGER,
  PealeMin INTEGER,
  TooAlgMin INTEGER,
  TooLopMin INTEGER,
  Tegevusi INTEGER NOT NULL,
  CONSTRAINT PK_TAB_PlaanGrItmKokku PRIMARY KEY (Graafik)
);
ALTER TABLE TAB_PlaanGrItmKokku ADD CONSTRAINT FK_PGK_Graafik FOREIGN KEY (Graafik) REFERENCES TAB_PlaanGraafik (UID) ON DELETE CASCADE;
COMMIT WORK;

SET TERM ^ ;

CREATE PROCEDURE PlaanGrItmKokkuArvuta (IGraafik INTEGER) AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM TAB_PlaanGraafik WHERE UID = :IGraafik)) THEN EXIT;
  UPDATE OR INSERT INTO TAB_PlaanGrItmKokku (Graafik, EnneMin, PealeMin, TooAlgMin, TooLopMin, Tegevusi)
  VALUES (:IGraafik,
          (SELECT FIRST 1 X.Kestus FROM TAB_PlaanGrTood X WHERE X.Graafik = :IGraafik AND X.Tegevus = 10
            ORDER BY X.AlgMin DESC, X.UID DESC),
          (SELECT FIRST 1 X.Kestus FROM TAB_PlaanGrTood X WHERE X.Graafik = :IGraafik AND X.Tegevus = 3
            ORDER BY X.AlgMin DESC, X.UID DESC),
          (SELECT MIN(X.AlgMin) FROM TAB_PlaanGrTood X WHERE X.Graafik = :IGraafik),
          (SELECT MAX(X.AlgMin + X.Kestus) FROM TAB_PlaanGrTood X
            WHERE X.Graafik = :IGraafik AND X.Tegevus IS DISTINCT FROM 11),
          (SELECT COUNT(*) FROM TAB_PlaanGrTood X WHERE X.Graafik = :IGraafik))
  MATCHING (Graafik);
END^

CREATE TRIGGER TAB_PlaanGrTood_Kokku FOR TAB_PlaanGrTood ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
  IF (NOT INSERTING) THEN EXECUTE PROCEDURE PlaanGrItmKokkuArvuta OLD.Graafik;
  IF (INSERTING OR (UPDATING AND NEW.Graafik IS DISTINCT FROM OLD.Graafik)) THEN
    EXECUTE PROCEDURE PlaanGrItmKokkuArvuta NEW.Graafik;
END^

SET TERM ; ^
COMMIT WORK;

GRANT SELECT ON TAB_PlaanGraafik TO PROCEDURE PlaanGrItmKokkuArvuta;
GRANT SELECT ON TAB_PlaanGrTood TO PROCEDURE PlaanGrItmKokkuArvuta;
GRANT SELECT, INSERT, UPDATE ON TAB_PlaanGrItmKokku TO PROCEDURE PlaanGrItmKokkuArvuta;
GRANT EXECUTE ON PROCEDURE PlaanGrItmKokkuArvuta TO TRIGGER TAB_PlaanGrTood_Kokku;
COMMIT WORK;

/* ==========================================================================
   Schedule views: the items of the schedule and of approved month plans with
   their moments and the owners their time goes to.
   VIEW_GrItm_Calc has one row per item: month schedules read their items from
   it, an owner's activities in other units or projects as a condition over
   TAB_GrPaevaTood. VIEW_Graafik_Calc adds one row per activity (an item
   without activities has one row with empty activity columns): sums and shift
   lists read it per activity, item lists from it DISTINCT. Moments: GrItmAlg
   is the shift start less a kind-10 activity (work before the shift),
   GrItmLop the shift end plus a kind-3 activity (overtime after it), for
   shift kind 8 the later of the shift end and the last activity end
   (activities outside the shift included); an item without a shift starts and
   ends on its date. AlgHetk and LopHetk are the span the item occupies
   against the employee's other items: for shift kinds 8 and 10 its
   activities' first start and last end (kind 11 gives no end), otherwise
   GrItmAlg and GrItmLop. TooYksus, Osakond and Projekt are the activity's
   own, else the contract's. Versioon is the item row's version (the number of
   the transaction that wrote it), which a save of the item checks.
   ========================================================================== */

CREATE VIEW VIEW_GrItm_Calc (UID, Kuupaev, Vahetus, VahLiik, VahAlgKell, VahKestus, GrItmAlg, GrItmLop, AlgHetk, LopHetk,
  Tooleping, Tooline, TLAYksus, TLOsakond, TLProjekt, Tegevusi, Versioon) AS
SELECT I.UID, I.Kuupaev, I.Vahetus, I.VahLiik, I.VahAlgKell, I.VahKestus, I.GrItmAlg, I.GrItmLop,
       CASE WHEN I.VahLiik IN (8, 10) THEN DATEADD(MINUTE, I.TooAlgMin, I.VahAlgus) ELSE I.GrItmAlg END,
       CASE WHEN I.VahLiik IN (8, 10) THEN DATEADD(MINUTE, I.TooLopMin, I.VahAlgus) ELSE I.GrItmLop END,
       I.Tooleping, L.Tooline, L.Allyksus, L.Osakond, L.Projekt, I.Tegevusi, I.Versioon
  FROM (SELECT S.*,
               DATEADD(MINUTE, -COALESCE(S.EnneMin, 0), S.VahAlgus) AS GrItmAlg,
               CASE WHEN S.Vahetus IS NULL THEN S.VahAlgus
                    WHEN S.VahLiik = 8 THEN MAXVALUE(DATEADD(MINUTE, S.VahKestus, S.VahAlgus),
                                                     COALESCE(DATEADD(MINUTE, S.TooLopMin, S.VahAlgus),
                                                              DATEADD(MINUTE, S.VahKestus, S.VahAlgus)))
                    ELSE DATEADD(MINUTE, S.VahKestus + COALESCE(S.PealeMin, 0), S.VahAlgus) END AS GrItmLop
          FROM (SELECT G.UID, G.Kuupaev, G.Vahetus, G.Tooleping, V.Liik AS VahLiik, V.AlgKell AS VahAlgKell,
                       COALESCE(V.Kestus, 0) AS VahKestus,
                       CASE WHEN V.UID IS NULL THEN CAST(G.Kuupaev AS TIMESTAMP)
                            ELSE G.Kuupaev + COALESCE(V.AlgKell, TIME '00:00:00') END AS VahAlgus,
                       K.EnneMin, K.PealeMin, K.TooAlgMin, K.TooLopMin, COALESCE(K.Tegevusi, 0) AS Tegevusi,
                       G.RDB$RECORD_VERSION AS Versioon
                  FROM TAB_Graafik G LEFT JOIN TAB_Vahetus V ON V.UID = G.Vahetus
                  LEFT JOIN TAB_GrItmKokku K ON K.Graafik = G.UID) S) I
  JOIN TAB_Tooleping L ON L.UID = I.Tooleping;

CREATE VIEW VIEW_Graafik_Calc (UID, Kuupaev, Vahetus, VahLiik, VahAlgKell, VahKestus, GrItmAlg, GrItmLop, AlgHetk, LopHetk,
  Tooleping, Tooline, TLAYksus, TooYksus, TLOsakond, Osakond, Projekt, Tegevus, Tooliik, Tasuliik, Allyksus, NegTH,
  Tegevusi, Versioon) AS
SELECT I.UID, I.Kuupaev, I.Vahetus, I.VahLiik, I.VahAlgKell, I.VahKestus, I.GrItmAlg, I.GrItmLop, I.AlgHetk, I.LopHetk,
       I.Tooleping, I.Tooline, I.TLAYksus, COALESCE(A.Allyksus, I.TLAYksus), I.TLOsakond, COALESCE(A.Osakond, I.TLOsakond),
       COALESCE(A.Projekt, I.TLProjekt), A.UID, A.Tegevus, A.Tasuliik, A.Allyksus, T.NegTH, I.Tegevusi, I.Versioon
  FROM VIEW_GrItm_Calc I
  LEFT JOIN TAB_GrPaevaTood A ON A.Graafik = I.UID
  LEFT JOIN TAB_Tooliik T ON T.UID = A.Tegevus;

/* The same for the items of approved month plans */
CREATE VIEW VIEW_GrPlaan_Calc (UID, Kuupaev, Vahetus, VahLiik, VahAlgKell, VahKestus, GrItmAlg, GrItmLop, AlgHetk, LopHetk,
  Tooleping, Tooline, TLAYksus, TooYksus, TLOsakond, Osakond, Projekt, Tegevus, Tooliik, Tasuliik, Allyksus, NegTH,
  Tegevusi, Versioon) AS
SELECT I.UID, I.Kuupaev, I.Vahetus, I.VahLiik, I.VahAlgKell, I.VahKestus, I.GrItmAlg, I.GrItmLop,
       CASE WHEN I.VahLiik IN (8, 10) THEN DATEADD(MINUTE, I.TooAlgMin, I.VahAlgus) ELSE I.GrItmAlg END,
       CASE WHEN I.VahLiik IN (8, 10) THEN DATEADD(MINUTE, I.TooLopMin, I.VahAlgus) ELSE I.GrItmLop END,
       I.Tooleping, L.Tooline, L.Allyksus, COALESCE(A.Allyksus, L.Allyksus), L.Osakond, COALESCE(A.Osakond, L.Osakond),
       COALESCE(A.Projekt, L.Projekt), A.UID, A.Tegevus, A.Tasuliik, A.Allyksus, T.NegTH, I.Tegevusi, I.Versioon
  FROM (SELECT S.*,
               DATEADD(MINUTE, -COALESCE(S.EnneMin, 0), S.VahAlgus) AS GrItmAlg,
               CASE WHEN S.Vahetus IS NULL THEN S.VahAlgus
                    WHEN S.VahLiik = 8 THEN MAXVALUE(DATEADD(MINUTE, S.VahKestus, S.VahAlgus),
                                                     COALESCE(DATEADD(MINUTE, S.TooLopMin, S.VahAlgus),
                                                              DATEADD(MINUTE, S.VahKestus, S.VahAlgus)))
                    ELSE DATEADD(MINUTE, S.VahKestus + COALESCE(S.PealeMin, 0), S.VahAlgus) END AS GrItmLop
          FROM (SELECT G.UID, G.Kuupaev, G.Vahetus, G.Tooleping, V.Liik AS VahLiik, V.AlgKell AS VahAlgKell,
                       COALESCE(V.Kestus, 0) AS VahKestus,
                       CASE WHEN V.UID IS NULL THEN CAST(G.Kuupaev AS TIMESTAMP)
                            ELSE G.Kuupaev + COALESCE(V.AlgKell, TIME '00:00:00') END AS VahAlgus,
                       K.EnneMin, K.PealeMin, K.TooAlgMin, K.TooLopMin, COALESCE(K.Tegevusi, 0) AS Tegevusi,
                       G.RDB$RECORD_VERSION AS Versioon
                  FROM TAB_PlaanGraafik G LEFT JOIN TAB_Vahetus V ON V.UID = G.Vahetus
                  LEFT JOIN TAB_PlaanGrItmKokku K ON K.Graafik = G.UID) S) I
  JOIN TAB_Tooleping L ON L.UID = I.Tooleping
  LEFT JOIN TAB_PlaanGrTood A ON A.Graafik = I.UID
  LEFT JOIN TAB_Tooliik T ON T.UID = A.Tegevus;

/* One row per schedule activity with its type's flags and the owners its time goes to */
CREATE VIEW VIEW_Graafiku_Tegevused (Tegevus, Graafik, Tooliik, NegTh, NegNh, Kestus, Kuupaev, Tooleping, TLAYksus,
  TooYksus, TLOsakond, Osakond, Projekt) AS
SELECT A.UID, G.UID, A.Tegevus, T.NegTH, T.NegNH, A.Kestus, G.Kuupaev, G.Tooleping, L.Allyksus,
       COALESCE(A.Allyksus, L.Allyksus), L.Osakond, COALESCE(A.Osakond, L.Osakond), COALESCE(A.Projekt, L.Projekt)
  FROM TAB_GrPaevaTood A
  JOIN TAB_Graafik G ON G.UID = A.Graafik
  JOIN TAB_Tooleping L ON L.UID = G.Tooleping
  LEFT JOIN TAB_Tooliik T ON T.UID = A.Tegevus;

/* The analytics codes of schedule activities with the activity's date and owners */
CREATE VIEW VIEW_GrAnalyytika (AnalKoodID, Tegevus, Kuupaev, Tooleping, TLAYksus, TooYksus, TLOsakond, Osakond,
  Projekt) AS
SELECT N.AnalKood, A.UID, G.Kuupaev, G.Tooleping, L.Allyksus, COALESCE(A.Allyksus, L.Allyksus), L.Osakond,
       COALESCE(A.Osakond, L.Osakond), COALESCE(A.Projekt, L.Projekt)
  FROM TAB_GrAnalyytika N
  JOIN TAB_GrPaevaTood A ON A.UID = N.Tegevus
  JOIN TAB_Graafik G ON G.UID = A.Graafik
  JOIN TAB_Tooleping L ON L.UID = G.Tooleping;

/* The shifts in an employee's schedule by date (UID is the shift) */
CREATE VIEW VIEW_Graafiku_Vahetus (UID, Tooline, Tooleping, Kuupaev) AS
SELECT G.Vahetus, L.Tooline, G.Tooleping, G.Kuupaev
  FROM TAB_Graafik G JOIN TAB_Tooleping L ON L.UID = G.Tooleping
 WHERE G.Vahetus IS NOT NULL;
COMMIT WORK;

GRANT SELECT ON TAB_Graafik TO VIEW VIEW_GrItm_Calc;
GRANT SELECT ON TAB_Vahetus TO VIEW VIEW_GrItm_Calc;
GRANT SELECT ON TAB_Tooleping TO VIEW VIEW_GrItm_Calc;
GRANT SELECT ON TAB_GrItmKokku TO VIEW VIEW_GrItm_Calc;
GRANT SELECT ON VIEW_GrItm_Calc TO VIEW VIEW_Graafik_Calc;
GRANT SELECT ON TAB_GrPaevaTood TO VIEW VIEW_Graafik_Calc;
GRANT SELECT ON TAB_Tooliik TO VIEW VIEW_Graafik_Calc;
GRANT SELECT ON TAB_PlaanGraafik TO VIEW VIEW_GrPlaan_Calc;
GRANT SELECT ON TAB_PlaanGrTood TO VIEW VIEW_GrPlaan_Calc;
GRANT SELECT ON TAB_Vahetus TO VIEW VIEW_GrPlaan_Calc;
GRANT SELECT ON TAB_Tooleping TO VIEW VIEW_GrPlaan_Calc;
GRANT SELECT ON TAB_Tooliik TO VIEW VIEW_GrPlaan_Calc;
GRANT SELECT ON TAB_PlaanGrItmKokku TO VIEW VIEW_GrPlaan_Calc;
GRANT SELECT ON TAB_GrPaevaTood TO VIEW VIEW_Graafiku_Tegevused;
GRANT SELECT ON TAB_Graafik TO VIEW VIEW_Graafiku_Tegevused;
GRANT SELECT ON TAB_Tooleping TO VIEW VIEW_Graafiku_Tegevused;
GRANT SELECT ON TAB_Tooliik TO VIEW VIEW_Graafiku_Tegevused;
GRANT SELECT ON TAB_GrAnalyytika TO VIEW VIEW_GrAnalyytika;
GRANT SELECT ON TAB_GrPaevaTood TO VIEW VIEW_GrAnalyytika;
GRANT SELECT ON TAB_Graafik TO VIEW VIEW_GrAnalyytika;
GRANT SELECT ON TAB_Tooleping TO VIEW VIEW_GrAnalyytika;
GRANT SELECT ON TAB_Graafik TO VIEW VIEW_Graafiku_Vahetus;
GRANT SELECT ON TAB_Tooleping TO VIEW VIEW_Graafiku_Vahetus;
GRANT SELECT ON VIEW_GrItm_Calc TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT SELECT ON VIEW_Graafik_Calc TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT SELECT ON VIEW_GrPlaan_Calc TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT SELECT ON VIEW_Graafiku_Tegevused TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT SELECT ON VIEW_GrAnalyytika TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT SELECT ON VIEW_Graafiku_Vahetus TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
COMMIT WORK;

/* The holidays of the years a day walk has asked about (OnPyhapaev), one row a
   date and one with no date for the year itself, so that a walk works each year
   out once; private to the transaction, and emptied by each walk when it starts
   so that a holiday changed since is seen */
CREATE GLOBAL TEMPORARY TABLE TMP_Pyhapaevad (
  Aasta INTEGER NOT NULL,
  Kuupaev DATE
) ON COMMIT DELETE ROWS;
CREATE INDEX IX_TMP_Pyhapaevad_Aasta ON TMP_Pyhapaevad (Aasta);
CREATE INDEX IX_TMP_Pyhapaevad_Kuupaev ON TMP_Pyhapaevad (Kuupaev);
COMMIT WORK;

/* Sets of IDs that the program's loads join instead of naming the IDs in the
   statement (a hand-picked list of contracts, the objects a set load refers
   to): Hulk tells apart the sets of one transaction; private to it */
CREATE GLOBAL TEMPORARY TABLE TMP_IDHulk (
  Hulk INTEGER NOT NULL,
  SetID BIGINT NOT NULL
) ON COMMIT DELETE ROWS;
CREATE INDEX IX_TMP_IDHulk ON TMP_IDHulk (Hulk, SetID);
COMMIT WORK;

SET TERM ^ ;

/* The same IDs as rows of one column, for a statement to join in place of
   naming them: "FROM IDHulgast(:IDs) S JOIN <table> ON ... = S.SetID" reads
   the set first and the table off its index, in one statement */
CREATE PROCEDURE IDHulgast (IDs BLOB SUB_TYPE TEXT CHARACTER SET NONE)
RETURNS (SetID BIGINT)
AS
DECLARE VARIABLE Pikkus INTEGER;
DECLARE VARIABLE Algus INTEGER = 1;
DECLARE VARIABLE Osa VARCHAR(32000) CHARACTER SET NONE;
DECLARE VARIABLE OsaPikkus INTEGER;
DECLARE VARIABLE I INTEGER;
BEGIN
  Pikkus = CHAR_LENGTH(IDs);
  WHILE (Algus <= Pikkus) DO
  BEGIN
    Osa = SUBSTRING(IDs FROM Algus FOR 32000);
    OsaPikkus = CHAR_LENGTH(Osa);
    Algus = Algus + 32000;
    I = 1;
    WHILE (I < OsaPikkus) DO
    BEGIN
      SetID = CAST(SUBSTRING(:Osa FROM :I FOR 20) AS BIGINT);
      SUSPEND;
      I = I + 20;
    END
  END
END^

/* Writes a set of IDs into TMP_IDHulk as set Hulk: the IDs one after another,
   each in 20 characters (blanks in front), in one call whatever their number */
CREATE PROCEDURE TeeIDHulk (Hulk INTEGER, IDs BLOB SUB_TYPE TEXT CHARACTER SET NONE)
AS
BEGIN
  INSERT INTO TMP_IDHulk (Hulk, SetID) SELECT :Hulk, SetID FROM IDHulgast(:IDs);
END^

SET TERM ; ^

GRANT EXECUTE ON PROCEDURE IDHulgast TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT INSERT ON TMP_IDHulk TO PROCEDURE TeeIDHulk;
GRANT EXECUTE ON PROCEDURE IDHulgast TO PROCEDURE TeeIDHulk;
GRANT SELECT, DELETE ON TMP_IDHulk TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT EXECUTE ON PROCEDURE TeeIDHulk TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
COMMIT WORK;

/* --- Regime schedules: which contracts follow a regime and where in its cycle, and continuing them --- */

SET TERM ^ ;

/* Pyha 1 when a holiday falls on the date, else 0; the year's holidays come from
   KalendriaastaPyhad the first time the walk meets the year */
CREATE PROCEDURE OnPyhapaev (D DATE)
RETURNS (Pyha SMALLINT)
AS
DECLARE VARIABLE Aasta INTEGER;
BEGIN
  Aasta = EXTRACT(YEAR FROM D);
  IF (NOT EXISTS (SELECT 1 FROM TMP_Pyhapaevad WHERE Aasta = :Aasta)) THEN
  BEGIN
    INSERT INTO TMP_Pyhapaevad (Aasta, Kuupaev) VALUES (:Aasta, NULL);
    INSERT INTO TMP_Pyhapaevad (Aasta, Kuupaev) SELECT :Aasta, Kuupaev FROM KalendriaastaPyhad(:Aasta);
  END
  Pyha = IIF(EXISTS (SELECT 1 FROM TMP_Pyhapaevad WHERE Kuupaev = :D), 1, 0);
END^

/* Where a contract stands in a regime on a date: its last schedule row up to the date that was composed
   from a regime day (Mustand), with that day's regime and day number and the row's date. No row when the
   contract has no such row. */
CREATE PROCEDURE TyypgraafikuSeis (Tooleping INTEGER, Kuupaev DATE)
RETURNS (Graafik INTEGER, LastDay INTEGER, LastDate DATE)
AS
BEGIN
  SELECT MAX(G.Kuupaev) FROM TAB_Graafik G
   WHERE G.Tooleping = :Tooleping AND G.Mustand IS NOT NULL AND G.Kuupaev <= :Kuupaev
    INTO :LastDate;
  IF (LastDate IS NULL) THEN EXIT;
  SELECT FIRST 1 D.Graafik, D.Paev FROM TAB_Graafik G JOIN TAB_TyypGrPaev D ON D.UID = G.Mustand
   WHERE G.Tooleping = :Tooleping AND G.Kuupaev = :LastDate
   ORDER BY G.UID DESC
    INTO :Graafik, :LastDay;
  SUSPEND;
END^

/* The contracts following a regime (NULL: any regime) on a date, with their last composed day number and
   date (see TyypgraafikuSeis). */
CREATE PROCEDURE GetTyypgraafikugaLepingud (Reziim INTEGER, Kuupaev DATE)
RETURNS (Leping INTEGER, Graafik INTEGER, LastDay INTEGER, LastDate DATE)
AS
BEGIN
  FOR SELECT DISTINCT G.Tooleping FROM TAB_Graafik G
       WHERE G.Mustand IS NOT NULL AND G.Kuupaev <= :Kuupaev
      INTO :Leping DO
  BEGIN
    FOR SELECT Graafik, LastDay, LastDate FROM TyypgraafikuSeis(:Leping, :Kuupaev)
        INTO :Graafik, :LastDay, :LastDate DO
      IF (Reziim IS NULL OR Graafik = Reziim) THEN SUSPEND;
  END
END^

/* The contracts in scope of a period: valid on some day of Alates..Kuni (a NULL end is open) and, for each
   filter that is not NULL, of that unit (the contract's own unit), department, job title, project, or a
   member of that team on some day of the period. */
CREATE PROCEDURE ListToolepingud (Alates DATE, Kuni DATE, Allyksus INTEGER, Osakond INTEGER, Amet INTEGER,
  Team INTEGER, Projekt INTEGER)
RETURNS (ToolepID INTEGER)
AS
BEGIN
  FOR SELECT L.UID FROM TAB_Tooleping L
       WHERE (L.Alates IS NULL OR :Kuni IS NULL OR L.Alates <= :Kuni)
         AND (L.Kuni IS NULL OR :Alates IS NULL OR L.Kuni >= :Alates)
         AND (:Allyksus IS NULL OR L.Allyksus = :Allyksus)
         AND (:Osakond IS NULL OR L.Osakond = :Osakond)
         AND (:Amet IS NULL OR L.Amet = :Amet)
         AND (:Projekt IS NULL OR L.Projekt = :Projekt)
         AND (:Team IS NULL OR EXISTS (SELECT 1 FROM TAB_TeamMembers M
                WHERE M.Team = :Team AND M.Tooleping = L.UID
                  AND (M.Alates IS NULL OR :Kuni IS NULL OR M.Alates <= :Kuni)
                  AND (M.Kuni IS NULL OR :Alates IS NULL OR M.Kuni >= :Alates)))
       ORDER BY L.UID
      INTO :ToolepID DO
    SUSPEND;
END^

/* The contracts in scope (ListToolepingud with the five filters unit, department, job title, team, project)
   that have a schedule row composed from a day of the regime within Alates..Kuni. */
CREATE PROCEDURE ListTyypgraafikuLepingud (Reziim INTEGER, Alates DATE, Kuni DATE, Allyksus INTEGER,
  Osakond INTEGER, Amet INTEGER, Team INTEGER, Projekt INTEGER)
RETURNS (Tooleping INTEGER)
AS
BEGIN
  FOR SELECT T.ToolepID FROM ListToolepingud(:Alates, :Kuni, :Allyksus, :Osakond, :Amet, :Team, :Projekt) T
       WHERE EXISTS (SELECT 1 FROM TAB_Graafik G JOIN TAB_TyypGrPaev D ON D.UID = G.Mustand
                      WHERE G.Tooleping = T.ToolepID AND D.Graafik = :Reziim AND G.Kuupaev BETWEEN :Alates AND :Kuni)
      INTO :Tooleping DO
    SUSPEND;
END^

/* Adds an activity of kind Tegevus and Kestus minutes to the contract's schedule item of the date. Koht 5
   places it at the end of the item's shift (start = the shift's length less the minutes, never below 0;
   AlgMin is then not used); any other Koht places it at AlgMin. Only an item whose shift is of a
   working-day kind (1 or 7) gets it; an item that already has an activity of that kind is left as it is,
   so running it twice adds one activity. No item on the date: nothing happens. */
CREATE PROCEDURE LisaGraafikusseTegevus (Tooleping INTEGER, Tegevus INTEGER, Kuupaev DATE, AlgMin INTEGER,
  Kestus INTEGER, Koht INTEGER)
AS
DECLARE VARIABLE Graafik INTEGER;
DECLARE VARIABLE VahKestus INTEGER;
BEGIN
  FOR SELECT G.UID, V.Kestus FROM TAB_Graafik G JOIN TAB_Vahetus V ON V.UID = G.Vahetus
       WHERE G.Tooleping = :Tooleping AND G.Kuupaev = :Kuupaev AND V.Liik IN (1, 7)
      INTO :Graafik, :VahKestus DO
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM TAB_GrPaevaTood WHERE Graafik = :Graafik AND Tegevus = :Tegevus)) THEN
      INSERT INTO TAB_GrPaevaTood (UID, Graafik, Tegevus, AlgMin, Kestus)
        VALUES (GEN_ID(GEN_TAB_GrPaevaTood, 1), :Graafik, :Tegevus,
                IIF(:Koht = 5, MAXVALUE(:VahKestus - :Kestus, 0), :AlgMin), :Kestus);
  END
END^

/* Continues the regime cycle of every contract in scope (ListToolepingud of the period and the filters unit,
   department, job title, team, project) that follows a regime (Reziim NULL: any) on the day before Alates
   (TyypgraafikuSeis). From the day after the contract's last composed row the cycle goes on day by day as
   the regime composes: a working weekday advances the cycle and gets the next day, a public holiday on a
   working weekday advances it without a row when SkipPyhVah is 'T' and holds it otherwise (unless the
   regime works on holidays, Pyhadel 'T'); other days hold it. A row is written for Alates..Kuni only,
   within the contract's own period, when the regime day's variant has a shift (a day-type regime takes the
   holiday variant H on holidays and the weekday's variant otherwise, else variant E); it names the regime
   day (Mustand) and gets the variant's activities.
   What happens to the contract's rows already in Alates..Kuni, by ExGrAct ("the same day" = the same date):
     0  new: all of them are deleted first, then the new rows are written.
     4  skip: a contract that has any row in the period keeps its schedule and gets no new rows.
     2  prefer old: all stay; a new row is written only on a date that has no row.
     1  prefer new: all stay except those on a date that gets a new row; those are replaced.
     3  prefer system: all are deleted first except those of system shifts (IDs 1 to 49: leave, sickness,
        business trips and the like); a new row is written only on a date without a kept row. The seeded
        shift 50 (the activities day) is no system shift here: its rows are deleted like any other.
   Any other code raises EXP_UM. One row per contract in scope that follows the regime: TehtiGr is the number
   of rows written (0: none). */
CREATE PROCEDURE JatkaTyypgraafikuid (Reziim INTEGER, Allyksus INTEGER, Osakond INTEGER, Amet INTEGER,
  Team INTEGER, Projekt INTEGER, Alates DATE, Kuni DATE, ExGrAct INTEGER)
RETURNS (Tooleping INTEGER, TehtiGr INTEGER)
AS
DECLARE VARIABLE Graafik INTEGER;
DECLARE VARIABLE Nr INTEGER;
DECLARE VARIABLE Viimane DATE;
DECLARE VARIABLE Paevi INTEGER;
DECLARE VARIABLE D DATE;
DECLARE VARIABLE LAlates DATE;
DECLARE VARIABLE LKuni DATE;
DECLARE VARIABLE Flags CHAR(10);
DECLARE VARIABLE Wd INTEGER;
DECLARE VARIABLE R INTEGER;
DECLARE VARIABLE Pyha INTEGER;
DECLARE VARIABLE Kood CHAR(1);
DECLARE VARIABLE PaevID INTEGER;
DECLARE VARIABLE Vahetus INTEGER;
DECLARE VARIABLE Uus INTEGER;
BEGIN
  IF (ExGrAct IS NULL OR ExGrAct NOT IN (0, 1, 2, 3, 4)) THEN
    EXCEPTION EXP_UM 'Tundmatu ülekirjutamise viis: ' || COALESCE(ExGrAct, 'NULL');
  DELETE FROM TMP_Pyhapaevad;
  FOR SELECT T.ToolepID FROM ListToolepingud(:Alates, :Kuni, :Allyksus, :Osakond, :Amet, :Team, :Projekt) T
      INTO :Tooleping DO
  BEGIN
    Graafik = NULL;
    SELECT Graafik, LastDay, LastDate FROM TyypgraafikuSeis(:Tooleping, :Alates - 1) INTO :Graafik, :Nr, :Viimane;
    IF (Graafik IS NOT NULL AND (Reziim IS NULL OR Graafik = Reziim)) THEN
    BEGIN
      TehtiGr = 0;
      /* Monday..Sunday, Pyhadel, SkipPyhVah, PaevaVah as one text: position 1 is Monday */
      SELECT E || T || K || N || R || L || P || Pyhadel || SkipPyhVah || PaevaVah FROM TAB_Tyypgraafik
       WHERE UID = :Graafik INTO :Flags;
      SELECT COUNT(*) FROM TAB_TyypGrPaev WHERE Graafik = :Graafik INTO :Paevi;
      SELECT Alates, Kuni FROM TAB_Tooleping WHERE UID = :Tooleping INTO :LAlates, :LKuni;
      IF (ExGrAct = 4 AND EXISTS (SELECT 1 FROM TAB_Graafik WHERE Tooleping = :Tooleping AND Kuupaev BETWEEN :Alates AND :Kuni)) THEN
        Paevi = 0;
      IF (Paevi > 0 AND ExGrAct = 0) THEN
        DELETE FROM TAB_Graafik WHERE Tooleping = :Tooleping AND Kuupaev BETWEEN :Alates AND :Kuni;
      IF (Paevi > 0 AND ExGrAct = 3) THEN
        DELETE FROM TAB_Graafik WHERE Tooleping = :Tooleping AND Kuupaev BETWEEN :Alates AND :Kuni
           AND (Vahetus IS NULL OR Vahetus NOT BETWEEN 1 AND 49);
      D = Viimane + 1;
      WHILE (Paevi > 0 AND D <= Kuni) DO
      BEGIN
        /* EXTRACT(WEEKDAY): 0 Sunday .. 6 Saturday; flag position 1 Monday .. 7 Sunday */
        Wd = EXTRACT(WEEKDAY FROM D);
        R = 0;
        Pyha = 0;
        IF (SUBSTRING(Flags FROM IIF(Wd = 0, 7, Wd) FOR 1) = 'T') THEN
        BEGIN
          R = 1;
          EXECUTE PROCEDURE OnPyhapaev(D) RETURNING_VALUES :Pyha;
          IF (Pyha = 1 AND SUBSTRING(Flags FROM 8 FOR 1) <> 'T') THEN
            R = IIF(SUBSTRING(Flags FROM 9 FOR 1) = 'T', 2, 0);
        END
        IF (R > 0) THEN
          Nr = MOD(Nr, Paevi) + 1;
        IF (R = 1 AND D >= Alates AND (LAlates IS NULL OR D >= LAlates) AND (LKuni IS NULL OR D <= LKuni)) THEN
        BEGIN
          Kood = 'E';
          IF (SUBSTRING(Flags FROM 10 FOR 1) = 'T') THEN
            Kood = IIF(Pyha = 1, 'H', SUBSTRING('PETKNRL' FROM Wd + 1 FOR 1));
          PaevID = NULL;
          Vahetus = NULL;
          SELECT UID, DECODE(:Kood, 'E', Vahetus_E, 'T', Vahetus_T, 'K', Vahetus_K, 'N', Vahetus_N,
                             'R', Vahetus_R, 'L', Vahetus_L, 'P', Vahetus_P, Vahetus_H)
            FROM TAB_TyypGrPaev WHERE Graafik = :Graafik AND Paev = :Nr
            INTO :PaevID, :Vahetus;
          IF (Vahetus IS NOT NULL AND ExGrAct = 1) THEN
            DELETE FROM TAB_Graafik WHERE Tooleping = :Tooleping AND Kuupaev = :D;
          IF (Vahetus IS NOT NULL AND NOT EXISTS (SELECT 1 FROM TAB_Graafik WHERE Tooleping = :Tooleping AND Kuupaev = :D)) THEN
          BEGIN
            Uus = GEN_ID(GEN_TAB_Graafik, 1);
            INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping, Mustand)
              VALUES (:Uus, :D, :Vahetus, :Tooleping, :PaevID);
            INSERT INTO TAB_GrPaevaTood (UID, Graafik, Tegevus, AlgMin, Kestus, Tasuliik)
              SELECT GEN_ID(GEN_TAB_GrPaevaTood, 1), :Uus, Tegevus, AlgMin, Kestus, Tasuliik
                FROM TAB_TyypGrPaevaTood WHERE GrPaev = :PaevID AND VahPaev = :Kood;
            TehtiGr = TehtiGr + 1;
          END
        END
        D = D + 1;
      END
      SUSPEND;
    END
  END
END^

SET TERM ; ^
COMMIT WORK;

GRANT SELECT ON TAB_Graafik TO PROCEDURE TyypgraafikuSeis;
GRANT SELECT ON TAB_TyypGrPaev TO PROCEDURE TyypgraafikuSeis;
GRANT SELECT ON TAB_Graafik TO PROCEDURE GetTyypgraafikugaLepingud;
GRANT EXECUTE ON PROCEDURE TyypgraafikuSeis TO PROCEDURE GetTyypgraafikugaLepingud;
GRANT SELECT ON TAB_Tooleping TO PROCEDURE ListToolepingud;
GRANT SELECT ON TAB_TeamMembers TO PROCEDURE ListToolepingud;
GRANT EXECUTE ON PROCEDURE ListToolepingud TO PROCEDURE ListTyypgraafikuLepingud;
GRANT SELECT ON TAB_Graafik TO PROCEDURE ListTyypgraafikuLepingud;
GRANT SELECT ON TAB_TyypGrPaev TO PROCEDURE ListTyypgraafikuLepingud;
GRANT SELECT ON TAB_Graafik TO PROCEDURE LisaGraafikusseTegevus;
GRANT SELECT ON TAB_Vahetus TO PROCEDURE LisaGraafikusseTegevus;
GRANT SELECT, INSERT ON TAB_GrPaevaTood TO PROCEDURE LisaGraafikusseTegevus;
GRANT USAGE ON GENERATOR GEN_TAB_GrPaevaTood TO PROCEDURE LisaGraafikusseTegevus;
GRANT EXECUTE ON PROCEDURE ListToolepingud TO PROCEDURE JatkaTyypgraafikuid;
GRANT EXECUTE ON PROCEDURE TyypgraafikuSeis TO PROCEDURE JatkaTyypgraafikuid;
GRANT SELECT, INSERT ON TMP_Pyhapaevad TO PROCEDURE OnPyhapaev;
GRANT EXECUTE ON PROCEDURE KalendriaastaPyhad TO PROCEDURE OnPyhapaev;
GRANT DELETE ON TMP_Pyhapaevad TO PROCEDURE JatkaTyypgraafikuid;
GRANT EXECUTE ON PROCEDURE OnPyhapaev TO PROCEDURE JatkaTyypgraafikuid;
GRANT SELECT ON TAB_Tyypgraafik TO PROCEDURE JatkaTyypgraafikuid;
GRANT SELECT ON TAB_TyypGrPaev TO PROCEDURE JatkaTyypgraafikuid;
GRANT SELECT ON TAB_TyypGrPaevaTood TO PROCEDURE JatkaTyypgraafikuid;
GRANT SELECT ON TAB_Tooleping TO PROCEDURE JatkaTyypgraafikuid;
GRANT SELECT, INSERT, DELETE ON TAB_Graafik TO PROCEDURE JatkaTyypgraafikuid;
GRANT SELECT, INSERT, DELETE ON TAB_GrPaevaTood TO PROCEDURE JatkaTyypgraafikuid;
GRANT USAGE ON GENERATOR GEN_TAB_Graafik TO PROCEDURE JatkaTyypgraafikuid;
GRANT USAGE ON GENERATOR GEN_TAB_GrPaevaTood TO PROCEDURE JatkaTyypgraafikuid;
GRANT USAGE ON EXCEPTION EXP_UM TO PROCEDURE JatkaTyypgraafikuid;
GRANT EXECUTE ON PROCEDURE TyypgraafikuSeis TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT EXECUTE ON PROCEDURE GetTyypgraafikugaLepingud TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT EXECUTE ON PROCEDURE ListToolepingud TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT EXECUTE ON PROCEDURE ListTyypgraafikuLepingud TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT EXECUTE ON PROCEDURE LisaGraafikusseTegevus TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, USER DOROROZO;
GRANT EXECUTE ON PROCEDURE JatkaTyypgraafikuid TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, USER DOROROZO;
COMMIT WORK;

/* --- Plan state of a contract month --- */

/* TAB_TLKuuPlaneering: the approval of a contract's month plan, one row per contract version and month
   (no row: not approved). Whether a plan copy is stored apart is read from TAB_PlaanGraafik itself. */
CREATE GENERATOR GEN_TAB_TLKuuPlaneering;
CREATE TABLE TAB_TLKuuPlaneering (
  UID INTEGER NOT NULL,
  Tooleping INTEGER NOT NULL,
  Aasta INTEGER NOT NULL,
  Kuu INTEGER NOT NULL CHECK (Kuu BETWEEN 1 AND 12),
  PlaanKinnitatud CHAR(1) DEFAULT 'F' NOT NULL CHECK (PlaanKinnitatud IN ('T', 'F')),
  Changed TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TAB_TLKuuPlaneering PRIMARY KEY (UID),
  CONSTRAINT UQ_TKP_Kuu UNIQUE (Tooleping, Aasta, Kuu),
  CONSTRAINT FK_TKP_Tooleping FOREIGN KEY (Tooleping) REFERENCES TAB_Tooleping (UID) ON DELETE CASCADE
);

SET TERM ^ ;

CREATE TRIGGER TAB_TLKuuPlaneering_BIU FOR TAB_TLKuuPlaneering ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (NEW.UID IS NULL) THEN NEW.UID = GEN_ID(GEN_TAB_TLKuuPlaneering, 1);
  IF (UPDATING OR NEW.Changed IS NULL) THEN NEW.Changed = CURRENT_TIMESTAMP;
END^

/* The plan state of a contract's month: PlaanKinnitatud 'T' when its month plan is approved (else 'F'),
   PlaanSalvestatud 'T' when plan items of the contract are stored for a day of that month (else 'F'). */
CREATE PROCEDURE GetGrPlaneeringuOlek (Aasta INTEGER, Kuu INTEGER, Tooleping INTEGER)
RETURNS (PlaanKinnitatud CHAR(1), PlaanSalvestatud CHAR(1))
AS
DECLARE VARIABLE Algus DATE;
BEGIN
  IF (Kuu IS NULL OR Kuu < 1 OR Kuu > 12) THEN
    EXCEPTION EXP_UM 'Vigane kuu number (' || COALESCE(Kuu, '') || ')!';
  Algus = KuuEsimene(Aasta, Kuu);
  PlaanKinnitatud = 'F';
  SELECT P.PlaanKinnitatud FROM TAB_TLKuuPlaneering P
   WHERE P.Tooleping = :Tooleping AND P.Aasta = :Aasta AND P.Kuu = :Kuu
    INTO :PlaanKinnitatud;
  PlaanSalvestatud = 'F';
  IF (EXISTS(SELECT 1 FROM TAB_PlaanGraafik G
              WHERE G.Tooleping = :Tooleping AND G.Kuupaev >= :Algus AND G.Kuupaev < DATEADD(1 MONTH TO :Algus))) THEN
    PlaanSalvestatud = 'T';
  SUSPEND;
END^

/* Approves ('T') or releases ('F') the month plan of a contract's month; any other state is refused. */
CREATE PROCEDURE SetGrPlaneeringuOlek (Aasta INTEGER, Kuu INTEGER, Tooleping INTEGER, Olek CHAR(1))
AS
BEGIN
  IF (Olek IS NULL OR Olek NOT IN ('T', 'F')) THEN
    EXCEPTION EXP_UM 'Vigane plaani olek (' || COALESCE(Olek, '') || ')!';
  IF (Kuu IS NULL OR Kuu < 1 OR Kuu > 12) THEN
    EXCEPTION EXP_UM 'Vigane kuu number (' || COALESCE(Kuu, '') || ')!';
  UPDATE OR INSERT INTO TAB_TLKuuPlaneering (Tooleping, Aasta, Kuu, PlaanKinnitatud)
    VALUES (:Tooleping, :Aasta, :Kuu, :Olek)
    MATCHING (Tooleping, Aasta, Kuu);
END^

SET TERM ; ^

GRANT ALL ON TAB_TLKuuPlaneering TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT SELECT ON TAB_TLKuuPlaneering TO ROLE WEX_VAATLEJA;
GRANT ALL ON TAB_TLKuuPlaneering TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TLKuuPlaneering TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA;
GRANT USAGE ON GENERATOR GEN_TAB_TLKuuPlaneering TO USER DOROROZO;
GRANT USAGE ON GENERATOR GEN_TAB_TLKuuPlaneering TO TRIGGER TAB_TLKuuPlaneering_BIU;
GRANT SELECT ON TAB_TLKuuPlaneering TO PROCEDURE GetGrPlaneeringuOlek;
GRANT SELECT ON TAB_PlaanGraafik TO PROCEDURE GetGrPlaneeringuOlek;
GRANT USAGE ON EXCEPTION EXP_UM TO PROCEDURE GetGrPlaneeringuOlek;
GRANT SELECT, INSERT, UPDATE ON TAB_TLKuuPlaneering TO PROCEDURE SetGrPlaneeringuOlek;
GRANT USAGE ON EXCEPTION EXP_UM TO PROCEDURE SetGrPlaneeringuOlek;
GRANT EXECUTE ON PROCEDURE GetGrPlaneeringuOlek TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, ROLE WEX_VAATLEJA, USER DOROROZO;
GRANT EXECUTE ON PROCEDURE SetGrPlaneeringuOlek TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, USER DOROROZO;
COMMIT WORK;

/* --- Door events to zone stays, zone stays to schedule activities, absences into schedules --- */

SET TERM ^ ;

/* Books a stay of a contract's employee in a work zone from Alates to Kuni as an activity of the contract's
   schedule item of system shift 50 (the activities day) on the arrival date; the item is made when missing.
   The zone activity chosen is the most specific of the zone's activities whose staff filter takes the
   contract: a contract filter first, then an employee filter, then the one with most of unit, department and
   job title set (each must match the contract; NULL matches any), the lowest UID among equals. Arrival is
   rounded up to a multiple of the activity's SisseYmard minutes and departure down to a multiple of
   ValjaYmard (0: not rounded). The activity gets the zone activity's type, pay type, unit, department,
   project and analytics codes; a stay is booked on its arrival day only and at most to its end (1440).
   Zone 1 (outside), no matching zone activity or a stay of no minutes after rounding: nothing. */
CREATE PROCEDURE AddTsooniTegevusToGr (Tooleping INTEGER, Tsoon INTEGER, Alates TIMESTAMP, Kuni TIMESTAMP)
AS
DECLARE VARIABLE Map INTEGER;
DECLARE VARIABLE Tegevus INTEGER;
DECLARE VARIABLE Tasuliik INTEGER;
DECLARE VARIABLE Allyksus INTEGER;
DECLARE VARIABLE Osakond INTEGER;
DECLARE VARIABLE Projekt INTEGER;
DECLARE VARIABLE SisseYmard INTEGER;
DECLARE VARIABLE ValjaYmard INTEGER;
DECLARE VARIABLE Paev DATE;
DECLARE VARIABLE AlgMin INTEGER;
DECLARE VARIABLE LopMin INTEGER;
DECLARE VARIABLE Graafik INTEGER;
DECLARE VARIABLE Uus INTEGER;
BEGIN
  IF (Tsoon IS NULL OR Tsoon = 1 OR Kuni <= Alates) THEN EXIT;
  SELECT FIRST 1 M.UID, M.Tegevus, M.Tasuliik, M.Allyksus, M.Osakond, M.Projekt,
         COALESCE(M.SisseYmard, 0), COALESCE(M.ValjaYmard, 0)
    FROM TAB_TsooniTegevusMap M JOIN TAB_Tooleping L ON L.UID = :Tooleping
   WHERE M.Tsoon = :Tsoon AND M.Tegevus IS NOT NULL
     AND (M.FTooleping IS NULL OR M.FTooleping = L.UID)
     AND (M.FTooline IS NULL OR M.FTooline = L.Tooline)
     AND (M.FAllyksus IS NULL OR M.FAllyksus = L.Allyksus)
     AND (M.FOsakond IS NULL OR M.FOsakond = L.Osakond)
     AND (M.FAmet IS NULL OR M.FAmet = L.Amet)
   ORDER BY IIF(M.FTooleping IS NOT NULL, 0, 1), IIF(M.FTooline IS NOT NULL, 0, 1),
            IIF(M.FAllyksus IS NULL, 1, 0) + IIF(M.FOsakond IS NULL, 1, 0) + IIF(M.FAmet IS NULL, 1, 0), M.UID
    INTO :Map, :Tegevus, :Tasuliik, :Allyksus, :Osakond, :Projekt, :SisseYmard, :ValjaYmard;
  IF (Map IS NULL) THEN EXIT;
  Paev = CAST(Alates AS DATE);
  AlgMin = DATEDIFF(MINUTE FROM CAST(Paev AS TIMESTAMP) TO Alates);
  LopMin = MINVALUE(DATEDIFF(MINUTE FROM CAST(Paev AS TIMESTAMP) TO Kuni), 1440);
  IF (SisseYmard > 0 AND MOD(AlgMin, SisseYmard) > 0) THEN
    AlgMin = AlgMin - MOD(AlgMin, SisseYmard) + SisseYmard;
  IF (ValjaYmard > 0) THEN
    LopMin = LopMin - MOD(LopMin, ValjaYmard);
  IF (LopMin <= AlgMin) THEN EXIT;
  SELECT FIRST 1 UID FROM TAB_Graafik WHERE Tooleping = :Tooleping AND Kuupaev = :Paev AND Vahetus = 50 INTO :Graafik;
  IF (Graafik IS NULL) THEN
  BEGIN
    Graafik = GEN_ID(GEN_TAB_Graafik, 1);
    INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (:Graafik, :Paev, 50, :Tooleping);
  END
  Uus = GEN_ID(GEN_TAB_GrPaevaTood, 1);
  INSERT INTO TAB_GrPaevaTood (UID, Graafik, Tegevus, AlgMin, Kestus, Tasuliik, Allyksus, Osakond, Projekt)
    VALUES (:Uus, :Graafik, :Tegevus, :AlgMin, :LopMin - :AlgMin, :Tasuliik, :Allyksus, :Osakond, :Projekt);
  INSERT INTO TAB_GrAnalyytika (UID, Tegevus, AnalKood)
    SELECT GEN_ID(GEN_TAB_GrAnalyytika, 1), :Uus, AnalKood FROM TAB_TsooniTegevusAnal WHERE Tegevus = :Map;
END^

/* A door event moves the employee of the contract whose door-card code (Parool) is the event's card and that
   is valid on the event's date from one zone to another: the door whose entry controller (Sisse) is the
   event's controller and whose exit controller (Valja) is not moves from TsoonA into TsoonB, the reverse from
   TsoonB into TsoonA; a door with the controller on both sides moves into the zone the employee is not in
   (by the last time-log event; none counts as the outside, zone 1). The move is written as a time-log event
   with the zone entered; leaving a zone other than the outside books the stay since the previous event
   (AddTsooniTegevusToGr). An unknown card or controller changes nothing. */
CREATE TRIGGER TTL_AddTTLogItem FOR TAB_TsooniLog ACTIVE AFTER INSERT POSITION 10 AS
DECLARE VARIABLE Leping INTEGER;
DECLARE VARIABLE TsoonA INTEGER;
DECLARE VARIABLE TsoonB INTEGER;
DECLARE VARIABLE Sisse VARCHAR(40);
DECLARE VARIABLE Valja VARCHAR(40);
DECLARE VARIABLE Eelmine INTEGER;
DECLARE VARIABLE EelmineHetk TIMESTAMP;
DECLARE VARIABLE Uus INTEGER;
BEGIN
  SELECT FIRST 1 UID FROM TAB_Tooleping
   WHERE Parool = NEW.Kaart AND (Alates IS NULL OR Alates <= CAST(NEW.ActHetk AS DATE))
     AND (Kuni IS NULL OR Kuni >= CAST(NEW.ActHetk AS DATE))
   ORDER BY UID DESC
    INTO :Leping;
  IF (Leping IS NULL) THEN EXIT;
  SELECT FIRST 1 TsoonA, TsoonB, Sisse, Valja FROM TAB_TsooniUksed
   WHERE Sisse = NEW.Kontroller OR Valja = NEW.Kontroller
   ORDER BY UID
    INTO :TsoonA, :TsoonB, :Sisse, :Valja;
  IF (TsoonA IS NULL) THEN EXIT;
  SELECT FIRST 1 Tsoon, ActHetk FROM TAB_ActionLogi
   WHERE Tooleping = :Leping AND ActHetk <= NEW.ActHetk AND Tsoon IS NOT NULL
   ORDER BY ActHetk DESC, UID DESC
    INTO :Eelmine, :EelmineHetk;
  IF (Sisse = NEW.Kontroller AND Valja IS DISTINCT FROM NEW.Kontroller) THEN
    Uus = TsoonB;
  ELSE IF (Valja = NEW.Kontroller AND Sisse IS DISTINCT FROM NEW.Kontroller) THEN
    Uus = TsoonA;
  ELSE
    Uus = IIF(COALESCE(Eelmine, 1) = TsoonA, TsoonB, TsoonA);
  INSERT INTO TAB_ActionLogi (UID, Tooleping, ActHetk, Tsoon)
    VALUES (GEN_ID(GEN_TAB_ActionLogi, 1), :Leping, NEW.ActHetk, :Uus);
  IF (Eelmine IS NOT NULL AND Eelmine <> 1) THEN
    EXECUTE PROCEDURE AddTsooniTegevusToGr(:Leping, :Eelmine, :EelmineHetk, NEW.ActHetk);
END^

/* Enters or removes an absence (shift Puudumine) in the schedules of an employee for Paevi days from Alates, on
   each day in every contract of the employee valid on it. Mode 1 puts it on the days whose schedule holds a
   shift of a working-day kind (1, 4, 7, 8, 10), mode 2 on every day; both replace the contract's rows of the
   day. Mode 0 removes the contract's rows of the day that have that shift. A day before the first open month
   raises EXP_KuuLukus and changes nothing: a locked month is closed and paid. Any other mode raises EXP_UM. */
CREATE PROCEDURE PaneToolinePuuduma (Tooline INTEGER, Puudumine INTEGER, Alates DATE, Paevi INTEGER, Viis INTEGER)
AS
DECLARE VARIABLE D DATE;
DECLARE VARIABLE Leping INTEGER;
DECLARE VARIABLE Avatud DATE;
BEGIN
  IF (Viis IS NULL OR Viis NOT IN (0, 1, 2)) THEN
    EXCEPTION EXP_UM 'Tundmatu puudumise viis: ' || COALESCE(Viis, 'NULL');
  IF (Alates IS NULL OR Paevi IS NULL OR Paevi < 1) THEN
    EXIT;
  SELECT Avatud FROM AvatudKuu INTO :Avatud;
  IF (Avatud IS NOT NULL AND Alates < Avatud) THEN
    EXCEPTION EXP_KuuLukus 'Kuu ' || EXTRACT(MONTH FROM Alates) || '.' || EXTRACT(YEAR FROM Alates)
      || ' on lukus: puudumist ei saa sinna panna ega sealt eemaldada';
  D = Alates;
  WHILE (D < Alates + Paevi) DO
  BEGIN
    FOR SELECT UID FROM TAB_Tooleping
     WHERE Tooline = :Tooline AND (Alates IS NULL OR Alates <= :D) AND (Kuni IS NULL OR Kuni >= :D)
      INTO :Leping
    DO
    BEGIN
      IF (Viis = 0) THEN
        DELETE FROM TAB_Graafik WHERE Tooleping = :Leping AND Kuupaev = :D AND Vahetus = :Puudumine;
      ELSE IF (Viis = 2 OR EXISTS (SELECT 1 FROM TAB_Graafik G JOIN TAB_Vahetus V ON V.UID = G.Vahetus
                                    WHERE G.Tooleping = :Leping AND G.Kuupaev = :D AND V.Liik IN (1, 4, 7, 8, 10))) THEN
      BEGIN
        DELETE FROM TAB_Graafik WHERE Tooleping = :Leping AND Kuupaev = :D;
        INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping)
          VALUES (GEN_ID(GEN_TAB_Graafik, 1), :D, :Puudumine, :Leping);
      END
    END
    D = D + 1;
  END
END^

SET TERM ; ^
COMMIT WORK;

GRANT SELECT ON TAB_TsooniTegevusMap TO PROCEDURE AddTsooniTegevusToGr;
GRANT SELECT ON TAB_TsooniTegevusAnal TO PROCEDURE AddTsooniTegevusToGr;
GRANT SELECT ON TAB_Tooleping TO PROCEDURE AddTsooniTegevusToGr;
GRANT SELECT, INSERT ON TAB_Graafik TO PROCEDURE AddTsooniTegevusToGr;
GRANT INSERT ON TAB_GrPaevaTood TO PROCEDURE AddTsooniTegevusToGr;
GRANT INSERT ON TAB_GrAnalyytika TO PROCEDURE AddTsooniTegevusToGr;
GRANT USAGE ON GENERATOR GEN_TAB_Graafik TO PROCEDURE AddTsooniTegevusToGr;
GRANT USAGE ON GENERATOR GEN_TAB_GrPaevaTood TO PROCEDURE AddTsooniTegevusToGr;
GRANT USAGE ON GENERATOR GEN_TAB_GrAnalyytika TO PROCEDURE AddTsooniTegevusToGr;
GRANT SELECT ON TAB_Tooleping TO TRIGGER TTL_AddTTLogItem;
GRANT SELECT ON TAB_TsooniUksed TO TRIGGER TTL_AddTTLogItem;
GRANT SELECT, INSERT ON TAB_ActionLogi TO TRIGGER TTL_AddTTLogItem;
GRANT USAGE ON GENERATOR GEN_TAB_ActionLogi TO TRIGGER TTL_AddTTLogItem;
GRANT EXECUTE ON PROCEDURE AddTsooniTegevusToGr TO TRIGGER TTL_AddTTLogItem;
GRANT SELECT ON TAB_Tooleping TO PROCEDURE PaneToolinePuuduma;
GRANT SELECT, INSERT, DELETE ON TAB_Graafik TO PROCEDURE PaneToolinePuuduma;
GRANT SELECT ON TAB_Vahetus TO PROCEDURE PaneToolinePuuduma;
GRANT EXECUTE ON PROCEDURE AvatudKuu TO PROCEDURE PaneToolinePuuduma;
GRANT USAGE ON GENERATOR GEN_TAB_Graafik TO PROCEDURE PaneToolinePuuduma;
GRANT USAGE ON EXCEPTION EXP_UM TO PROCEDURE PaneToolinePuuduma;
GRANT USAGE ON EXCEPTION EXP_KuuLukus TO PROCEDURE PaneToolinePuuduma;
GRANT EXECUTE ON PROCEDURE AddTsooniTegevusToGr TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, USER DOROROZO;
GRANT EXECUTE ON PROCEDURE PaneToolinePuuduma TO ROLE WEX_ADMIN, ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA, USER DOROROZO;
COMMIT WORK;

/* Report SQL (a definition's query, a parameter's SELECT default, the selection
   of a list) reads in the role WEX_ARUANNE: every table and view and the
   procedures that read, nothing else. It has no USAGE on any generator (GEN_ID
   and NEXT VALUE FOR need it) and no right to write, so the database refuses a
   report's query that would move a generator. Every login of the program holds
   it beside its own role; WEX_LUGEJA is the name under which the embedded
   engine's report reads run for a login with rights of its own. */
CREATE ROLE WEX_ARUANNE;
COMMIT WORK;
GRANT SELECT ON TAB_Amet TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_VahetuseLiik TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Tasuliik TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Tooliik TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Tootaja TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Allyksus TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Osakond TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Lisatasu TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Projekt TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TootundideMeetod TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Tooleping TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Team TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TeamMembers TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Analkood TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_AnalGrupp TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_AnalGrItem TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TLTunnuseLiik TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TLTunnused TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TLExAY TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Tootsoon TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TsooniUksed TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Vahetus TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_SisestusRutiin TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_SisestusRutiiniToo TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_StdImport TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Tyypgraafik TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TyypGrPaev TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TyypGrPaevaTood TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TyypPaev TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TyypPaevaTood TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TyypPTAnal TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TyypPLTasud TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Graafik TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_GraafikuLukk TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_GrPaevaTood TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_GrAnalyytika TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_GrLisatasu TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_PlaanGraafik TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_PlaanGrTood TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_PlaanGrAnal TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_ActionLogi TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_KuuAYPlaan TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TLKuuNormH TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TsooniTegevusMap TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TsooniTegevusAnal TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TsooniLogBatch TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TsooniLog TO ROLE WEX_ARUANNE;
GRANT SELECT ON SYS_WEX_Users TO ROLE WEX_ARUANNE;
GRANT SELECT ON SYS_Rollid TO ROLE WEX_ARUANNE;
GRANT SELECT ON SYS_UsrR_Allyksus TO ROLE WEX_ARUANNE;
GRANT SELECT ON SYS_UsrR_Osakond TO ROLE WEX_ARUANNE;
GRANT SELECT ON SYS_ParamSys TO ROLE WEX_ARUANNE;
GRANT SELECT ON SYS_ParamUsr TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_KuuCalcParams TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_PyhaLiik TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_PyhaCalcAlgo TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Pyhad TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_REP_Kategooria TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_REP_Aruanne TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_REP_Item TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_REP_Roles TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_REP_Usr_Params TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_Filter TO ROLE WEX_ARUANNE;
GRANT SELECT ON SYS_Logi_Loginout TO ROLE WEX_ARUANNE;
GRANT SELECT ON SYS_Logi_Graafik TO ROLE WEX_ARUANNE;
GRANT SELECT ON VIEW_Tiimid TO ROLE WEX_ARUANNE;
GRANT SELECT ON VIEW_Yksuse_Lepingud TO ROLE WEX_ARUANNE;
GRANT SELECT ON VIEW_Usr_Allyksus TO ROLE WEX_ARUANNE;
GRANT SELECT ON VIEW_Tootaja_Lepingud TO ROLE WEX_ARUANNE;
GRANT SELECT ON VIEW_Projektis_Osalejad TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_GrItmKokku TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_GrMuutus TO ROLE WEX_ARUANNE;
GRANT SELECT ON VIEW_GrItm_Calc TO ROLE WEX_ARUANNE;
GRANT SELECT ON VIEW_Graafik_Calc TO ROLE WEX_ARUANNE;
GRANT SELECT ON VIEW_GrPlaan_Calc TO ROLE WEX_ARUANNE;
GRANT SELECT ON VIEW_Graafiku_Tegevused TO ROLE WEX_ARUANNE;
GRANT SELECT ON VIEW_GrAnalyytika TO ROLE WEX_ARUANNE;
GRANT SELECT ON VIEW_Graafiku_Vahetus TO ROLE WEX_ARUANNE;
GRANT SELECT ON TMP_IDHulk TO ROLE WEX_ARUANNE;
GRANT SELECT ON TAB_TLKuuPlaneering TO ROLE WEX_ARUANNE;
GRANT EXECUTE ON PROCEDURE VoorasAllyksusesTootanud TO ROLE WEX_ARUANNE;
GRANT EXECUTE ON PROCEDURE AllyksusesKasutatudVahetused TO ROLE WEX_ARUANNE;
GRANT EXECUTE ON PROCEDURE GrMuutusedKustuta TO ROLE WEX_ARUANNE;
GRANT EXECUTE ON PROCEDURE IDHulgast TO ROLE WEX_ARUANNE;
GRANT EXECUTE ON PROCEDURE TeeIDHulk TO ROLE WEX_ARUANNE;
GRANT EXECUTE ON PROCEDURE TyypgraafikuSeis TO ROLE WEX_ARUANNE;
GRANT EXECUTE ON PROCEDURE GetTyypgraafikugaLepingud TO ROLE WEX_ARUANNE;
GRANT EXECUTE ON PROCEDURE ListToolepingud TO ROLE WEX_ARUANNE;
GRANT EXECUTE ON PROCEDURE ListTyypgraafikuLepingud TO ROLE WEX_ARUANNE;
GRANT EXECUTE ON PROCEDURE GetGrPlaneeringuOlek TO ROLE WEX_ARUANNE;
GRANT WEX_ARUANNE TO SYSDBA;
GRANT WEX_ARUANNE TO DOROROZO;
GRANT WEX_ARUANNE TO WEX_LUGEJA;
COMMIT WORK;
