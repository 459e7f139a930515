/* Serveri protseduuride uuendamine... */

SET TERM ^ ;

CREATE OR ALTER PROCEDURE LogInOutUser (LogAction INTEGER)
AS
BEGIN
  /* Databases of structure 11.0 and older (Firebird 2.1 and before). */
  IF (LogAction IS NULL OR LogAction NOT IN (1, 2)) THEN
    EXCEPTION EXP_UM 'Tundmatu operatsioon: ' || COALESCE(CAST(LogAction AS VARCHAR(11)), 'NULL');
  IF (EXISTS (SELECT 1 FROM SYS_ParamSys WHERE Name = 'Logi_LogInOut' AND ParVal = 'T')) THEN
    INSERT INTO SYS_Logi_Loginout (UID, UserID, ConID, ClientIP, Tegevus, Hetk)
    VALUES (GEN_ID(GEN_SYS_Logi_Loginout, 1),
      (SELECT FIRST 1 UID FROM SYS_WEX_Users
        WHERE UPPER(UserName) = UPPER(CURRENT_USER) ORDER BY UID),
      CURRENT_CONNECTION, RDB$GET_CONTEXT('SYSTEM', 'CLIENT_ADDRESS'), :LogAction,
      CURRENT_TIMESTAMP);
END^

SET TERM ; ^

GRANT SELECT ON SYS_ParamSys TO PROCEDURE LogInOutUser;
GRANT SELECT ON SYS_WEX_Users TO PROCEDURE LogInOutUser;
GRANT INSERT ON SYS_Logi_Loginout TO PROCEDURE LogInOutUser;
GRANT USAGE ON GENERATOR GEN_SYS_Logi_Loginout TO PROCEDURE LogInOutUser;
GRANT USAGE ON EXCEPTION EXP_UM TO PROCEDURE LogInOutUser;
GRANT EXECUTE ON PROCEDURE LogInOutUser TO PUBLIC;
COMMIT WORK;
