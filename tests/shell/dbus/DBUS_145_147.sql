/* Kaks sammu korraga 145-147 */
UPDATE SYS_ParamSys SET ParVal = ParVal WHERE Name = 'Firma';
