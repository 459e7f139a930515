/* Standardimport 151-152 */

-- A standard import run records its file in the definition: the import roles may write that column alone. Given
-- only where the upgrading user may give it (DOROROZO on a database made by SYSDBA may not: run this step again as
-- SYSDBA there).
SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (CURRENT_USER = 'SYSDBA'
      OR EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TAB_STDIMPORT' AND RDB$OWNER_NAME = CURRENT_USER)
      OR EXISTS(SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = 'TAB_STDIMPORT' AND RDB$USER = CURRENT_USER
                AND RDB$PRIVILEGE = 'U' AND RDB$GRANT_OPTION = 1
                AND (RDB$FIELD_NAME IS NULL OR RDB$FIELD_NAME = 'DATADIR'))) THEN
    EXECUTE STATEMENT 'GRANT UPDATE (DataDir) ON TAB_StdImport TO ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA';
END^

SET TERM ; ^
COMMIT WORK;
