/* Töölepingu versiooni salvestamine 153-154 */
SET TERM ^ ;

CREATE OR ALTER PROCEDURE AddOrUpdateTooleping (UID INTEGER, PrevTLep INTEGER, Tooline INTEGER, Allyksus INTEGER,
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

SET TERM ; ^
COMMIT WORK;
