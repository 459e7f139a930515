/* Graafiku kirjutiste märkmed 154-155 */
SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  -- Notes are read by the writing transaction's number now; the index by contract and day has no reader left.
  IF (EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_GRM_LEPING')) THEN
    EXECUTE STATEMENT 'DROP INDEX IX_GRM_Leping';
END^

SET TERM ; ^
COMMIT WORK;
/* cmd:structure */
