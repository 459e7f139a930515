/* SP muutmine 148-149 */
UPDATE SYS_ParamSys SET ParVal = ParVal WHERE Name = 'Firma';
