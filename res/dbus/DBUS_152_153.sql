/* Üksuse vahetuste loend 152-153 */
SET TERM ^ ;

EXECUTE BLOCK AS
DECLARE VARIABLE Puudu INTEGER;
BEGIN
  -- The unit's shift list reads through named indexes: those a database lacks are made first; where one cannot
  -- be made the step stops with the reason, before anything is changed, and the old list stays.
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'PK_TAB_GRAAFIK')) THEN
    EXCEPTION EXP_UM 'Andmebaasil puudub indeks PK_TAB_GRAAFIK: üksuse vahetuste loendit ei saa uuendada';
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'PK_TAB_VAHETUS')) THEN
    EXCEPTION EXP_UM 'Andmebaasil puudub indeks PK_TAB_VAHETUS: üksuse vahetuste loendit ei saa uuendada';
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'FK_TLP_ALLYKSUS')) THEN
  BEGIN
    Puudu = NULL;
    SELECT FIRST 1 L.UID FROM TAB_Tooleping L
     WHERE L.Allyksus IS NOT NULL AND NOT EXISTS(SELECT 1 FROM TAB_Allyksus A WHERE A.UID = L.Allyksus)
     ORDER BY L.UID INTO :Puudu;
    IF (Puudu IS NOT NULL) THEN
      EXCEPTION EXP_UM 'Tööleping ' || Puudu || ' viitab üksusele, mida pole: paranda lepingud ja uuenda andmebaasi uuesti';
  END
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'FK_GPT_ALLYKSUS')) THEN
  BEGIN
    Puudu = NULL;
    SELECT FIRST 1 T.UID FROM TAB_GrPaevaTood T
     WHERE T.Allyksus IS NOT NULL AND NOT EXISTS(SELECT 1 FROM TAB_Allyksus A WHERE A.UID = T.Allyksus)
     ORDER BY T.UID INTO :Puudu;
    IF (Puudu IS NOT NULL) THEN
      EXCEPTION EXP_UM 'Graafiku tegevus ' || Puudu || ' viitab üksusele, mida pole: paranda tegevused ja uuenda andmebaasi uuesti';
  END
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'FK_TLP_ALLYKSUS')) THEN
    EXECUTE STATEMENT 'ALTER TABLE TAB_Tooleping ADD CONSTRAINT FK_TLP_Allyksus FOREIGN KEY (Allyksus) REFERENCES TAB_Allyksus (UID)';
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'FK_GPT_ALLYKSUS')) THEN
    EXECUTE STATEMENT 'ALTER TABLE TAB_GrPaevaTood ADD CONSTRAINT FK_GPT_Allyksus FOREIGN KEY (Allyksus) REFERENCES TAB_Allyksus (UID)';
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_GRF_LEPING')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_GRF_Leping ON TAB_Graafik (Tooleping, Kuupaev)';
END^

SET TERM ; ^
COMMIT WORK;
SET TERM ^ ;

CREATE OR ALTER PROCEDURE AllyksusesKasutatudVahetused (IAllyksus INTEGER, IAlates DATE, IKuni DATE, ILiik INTEGER)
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

SET TERM ; ^
COMMIT WORK;
