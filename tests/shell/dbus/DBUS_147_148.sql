/* Tabeli muutmine 147-148 */
UPDATE SYS_ParamSys SET ParVal = ParVal WHERE Name = 'Firma';
