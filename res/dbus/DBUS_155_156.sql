/* Aruannete päringute lugemisroll 155-156 */
/* cmd:structure */
SET TERM ^ ;

EXECUTE BLOCK AS
DECLARE VARIABLE Nimi VARCHAR(31);
BEGIN
  -- Every login of the program takes the report readers' role; a name the server will not take stays
  -- without it (its reports then say so).
  FOR SELECT UPPER(TRIM(UserName)) FROM SYS_WEX_Users WHERE TRIM(UserName) <> '' INTO :Nimi DO
  BEGIN
    EXECUTE STATEMENT 'GRANT WEX_ARUANNE TO "' || REPLACE(:Nimi, '"', '""') || '"';
    WHEN ANY DO
    BEGIN
    END
  END
END^

SET TERM ; ^
COMMIT WORK;
