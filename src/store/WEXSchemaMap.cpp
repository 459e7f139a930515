/*
 * Ties the names of business classes to their database mapping and to their compiled class
 * information. wexSchemaMap holds one table of entries, built at first use and then only read;
 * findSchemaEntry picks an entry from it by class name, and classBinding leads from such an entry
 * to the class's static information through a second table. Only the spelling of the class name
 * joins the two tables, so a class needs a matching line in both to be reached from its name.
 * Neither lookup throws for an unknown name: both give nullptr, which the caller must test.
 */
#include "store/WEXSchemaMap.h"

#include "domain/BOAllyksus.h"
#include "domain/BOAnalyytika.h"
#include "domain/BOCalcParams.h"
#include "domain/BOImpPuudumine.h"
#include "domain/BOImpUkseLogItm.h"
#include "domain/BOImport.h"
#include "domain/BOPyhad.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysReport.h"
#include "domain/BOSysUser.h"
#include "domain/BOTeam.h"
#include "domain/BOTsoon.h"
#include "domain/BOTooHMeetod.h"
#include "domain/BOVahetus.h"
#include "opf/OPFBaseFBMngr.h"
#include "schedule/BOGrAnalyytika.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOTLKuuPlaan.h"
#include "schedule/BOGraafikuJatkamine.h"
#include "schedule/BOGraafikuKoostamine.h"
#include "schedule/BOSystemUser.h"
#include "schedule/BOVaadeFilter.h"
#include "schedule/BOSisestusRutiin.h"
#include "schedule/BOTyypPaev.h"
#include "schedule/ToolepinguKuuPlaan.h"

#include <QHash>

// In a pair such as ExtID=ExternalID the database's name stands left of the equals sign and the
// program's name right of it. The right-hand name can also be a statement parameter: SaveTBOFilter
// sets KasutajaID to null, the name in Kasutaja=:KasutajaID, so renaming it here means renaming it
// there. For TBOSysOptions the left-hand names are not columns but row keys: backupBeforeUpgrade
// reads ParVal from SYS_ParamSys where Name is 'DBVersioon', the same key that is paired with
// DBVersion here. Changing such a key would lose sight of the stored value.
const std::vector<SchemaEntry>& wexSchemaMap()
{
    // A new row needs a class name and a pair of flag and number that no other row has. The number
    // alone is not unique: 0x08 is TBOTyypGPaevaToo with false and TSystemUser with true. The
    // table name is no key either: TBOSysReportBase and TBOSysReport both use TAB_REP_Aruanne, the
    // second with QParams, Query and VarMap added, so a change to their common columns belongs in
    // both rows. A table given as "*" or as a bare "TAB_" names no real table, and it does not
    // mean uncached: TBOSysAastaPyhad has "*" and CacheKind::Tree.
    static const std::vector<SchemaEntry> entries = {
        {WEXMapper::Register, "TBOAmet", false, 0x0A, "TAB_Amet",
         "Nimi=Name,ExtID=ExternalID", CacheKind::Tree},
        {WEXMapper::Register, "TBOVahetuseLiik", false, 0x09, "TAB_VahetuseLiik",
         "Nimi=Name,Tahis=Tahis,BkColor=Varvus", CacheKind::ShiftKinds},
        {WEXMapper::Register, "TBOTooLiik", false, 0x03, "TAB_Tooliik",
         "Nimi=Name,SysToo=Systeemne,NegNH=VahendabNormtunde,NegTH=VahendabTootunde,Tasuliik=Tasuliik", CacheKind::Tree},
        {WEXMapper::Register, "TBOTooline", false, 0x01, "TAB_Tootaja",
         "Eesnimi=Eesnimi,Perenimi=Perenimi,Isikukood=Isikukood,ExtID=ExternID", CacheKind::Tree},
        {WEXMapper::Register, "TBOTooleping", false, 0x0D, "TAB_Tooleping",
         "Tooline=Tooline,Amet=Amet,Allyksus=Allyksus,Osakond=Osakond,Projekt=Projekt,TooHLiik=TooHMeetod,Koormus=Koormus,NormHLiik=OPFNHLiik,NormPH=NormpaevaH,Tariif=Tariif,OsalKoef=OsalKoef,YHPeriood=YleHPeriood,YHPAlgKuu=YleHPerAlgKuu,Parool=Parool,Alates=Alates,Kuni=Kuni,ExtID=LepinguNr,PrevTLep=EelmineVersioon", CacheKind::Tree},
        {WEXMapper::Register, "TBOAllyksus", false, 0x04, "TAB_Allyksus",
         "Nimi=Name,ExtID=ExternalID,Alates=Alates,Kuni=Kuni", CacheKind::Tree},
        {WEXMapper::Register, "TBOOsakond", false, 0x19, "TAB_Osakond",
         "Nimi=Name,ExtID=ExternalID", CacheKind::Tree},
        {WEXMapper::Register, "TBOLisatasu", false, 0x12, "TAB_Lisatasu",
         "Nimi=Name,ExtID=ExternalID", CacheKind::Tree},
        {WEXMapper::Register, "TBOProjekt", false, 0x14, "TAB_Projekt",
         "Nimi=Name,ExtID=ExternalID,Projekt=Projekt,Alates=Alates,Kuni=Kuni,Eelarve=Eelarve", CacheKind::Tree},
        {WEXMapper::Register, "TBOTeam", false, 0x15, "TAB_Team",
         "Nimi=Name,Boss=Boss", CacheKind::Tree},
        {WEXMapper::Register, "TBOTeamMember", false, 0x16, "TAB_TeamMembers",
         "Team=:Team,Tooleping=Tooleping,Alates=Alates,Kuni=Kuni", CacheKind::Tree},
        {WEXMapper::Register, "TBOTasuliik", false, 0x1A, "TAB_Tasuliik",
         "Nimi=Name,ExtID=ExternalID,YHPIgno=OnYletunnid", CacheKind::Tree},
        {WEXMapper::Register, "TBOAnalyytikakood", false, 0x1D, "TAB_Analkood",
         "Nimi=Name,ExtID=ExternalID", CacheKind::Tree},
        {WEXMapper::Register, "TBOAnalGrupp", false, 0x20, "TAB_AnalGrupp",
         "Nimi=Name", CacheKind::Tree},
        {WEXMapper::Register, "TBOAnalGruppListItm", false, 0x21, "TAB_AnalGrItem",
         "Kood=AnalKood", CacheKind::Tree},
        {WEXMapper::Register, "TBOTLTunnus", false, 0x23, "TAB_TLTunnuseLiik",
         "Nimi=Name", CacheKind::Tree},
        {WEXMapper::Register, "TBOTootsoon", false, 0x24, "TAB_Tootsoon",
         "Nimi=Name,ExtID=ExternalID", CacheKind::Tree},
        {WEXMapper::Register, "TBOTsooniUks", false, 0x25, "TAB_TsooniUksed",
         "Nimi=Name,TsoonA=TsoonA,TsoonB=TsoonB,Sisse=KontrollerA,Valja=KontrollerB", CacheKind::Tree},
        {WEXMapper::Register, "TBOSisestusRutiin", false, 0x2A, "TAB_SisestusRutiin",
         "Nimi=Name,HotKey=HotKey,Vahetus=Vahetus", CacheKind::Tree},
        {WEXMapper::Register, "TBORutiiniTegevus", false, 0x2B, "TAB_SisestusRutiiniToo",
         "Rutiin=:Rutiin,Tegevus=Tooliik,Tasuliik=Tasuliik,Allyksus=Allyksus,Projekt=Projekt,Osakond=Osakond,AlgMin=AlgIntervall,Kestus=Kestus,ReqBitMap=KysiAsBitmap,ZOrder=ZOrder,Tingimus=:Tingimus,AlgTyyp=AlguseTyypOrd", CacheKind::Tree},
        {WEXMapper::Register, "TBOTooHMeetod", false, 0x2C, "TAB_TootundideMeetod",
         "Nimi=Name,PyhaLyh=PyhadeLyhendus,PyLyPT=LyhendusPyhadelTootajatel,TooHKuuluvus=THK_Ord,PaAlgMin=PaevAlgus,PaKestus=PaevKestus,OhAlgMin=OhtuAlgus,OhKestus=OhtuKestus,OoAlgMin=OineAlgus,OoKestus=OineKestus,PyhTHTapne=PyhadeTHTapne", CacheKind::Tree},
        {WEXMapper::Register, "TBOStandardImport", false, 0x32, "TAB_StdImport",
         "Nimi=Name,ImpObj=Objekt,Driver=Driver,SQL=SQL,FRCN=FirstRowAsNames,DataDir=DataDir,Schema_ini=Schema", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOVahetus", false, 0x00, "TAB_Vahetus",
         "Nimi=Name,Tahis=Tahis,SysVah=Systeemne,AlgKell=AlgKell,AlgMin=AlgMinut,Kestus=Kestus,Liik=Liik", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOGraafikuItm", false, 0x02, "TAB_Graafik",
         "Kuupaev=Kuupaev,Vahetus=Vahetus,Tooleping=Tooleping", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOTegevus", false, 0x05, "TAB_GrPaevaTood",
         "AlgMin=AlgIntervall,Kestus=Kestus,Tegevus=Tooliik,Graafik=:Graafik,Projekt=Projekt,Allyksus=Allyksus,Osakond=Osakond,Tasuliik=Tasuliik", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOGrAnalyytika", false, 0x1E, "TAB_GrAnalyytika",
         "Tegevus=Tegevus,AnalKood=AnalKood", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOTyypgraafik", false, 0x06, "TAB_Tyypgraafik",
         "Nimi=Name,E=Monday,T=Tuesday,K=Wednesday,N=Thursday,R=Friday,L=Saturday,P=Sunday,Pyhadel=Pyhadel,SkipPyhVah=SkipPyhaVahetus,PaevaVah=SoltubPaevatyybist", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOTyypgraafikuPaev", false, 0x07, "TAB_TyypGrPaev",
         "Graafik=:Graafik,Paev=PaevaNr,Vahetus_E=:Esmaspaev,Vahetus_T=:Teisipaev,Vahetus_K=:Kolmapaev,Vahetus_N=:Neljapaev,Vahetus_R=:Reede,Vahetus_L=:Laupaev,Vahetus_P=:Pyhapaev,Vahetus_H=:Pyhadel", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOTyypGPaevaToo", false, 0x08, "TAB_TyypGrPaevaTood",
         "AlgMin=AlgIntervall,Kestus=Kestus,Tegevus=Tooliik,Tasuliik=Tasuliik,GrPaev=:GraafikuPaev,VahPaev=:VahPaev", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOTyypPaev", false, 0x0F, "TAB_TyypPaev",
         "Nimi=Name,Vahetus=Vahetus", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOTyypPaevaTegevus", false, 0x10, "TAB_TyypPaevaTood",
         "AlgMin=AlgIntervall,Kestus=Kestus,Tegevus=Tooliik,Tasuliik=Tasuliik,Paev=:Owner", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOTyypPTooAnalyytika", false, 0x22, "TAB_TyypPTAnal",
         "TyypPToo=Tegevus,AnalKood=AnalKood", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOTyyppaevaLisatasu", false, 0x30, "TAB_TyypPLTasud",
         "TyypPaev=:TyypPaev,Allyksus=Allyksus,Projekt=Projekt,Lisatasu=Lisatasu,Summa=Summa,TooAeg=Minuteid", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOLisatasuItm", false, 0x13, "TAB_GrLisatasu",
         "Tooleping=Tooleping,Allyksus=Allyksus,Projekt=Projekt,Lisatasu=Lisatasu,Kuupaev=Kuupaev,Summa=Summa,TooAeg=Minuteid", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOTooajaLogItm", false, 0x17, "TAB_ActionLogi",
         "Tooleping=Tooleping,ActHetk=Ajahetk", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOAllyksuseKuuPlaan", false, 0x1C, "TAB_KuuAYPlaan",
         "Allyksus=Allyksus,Aasta=Aasta,Kuu=Kuu,PKliente=KlienteP,OKliente=KlienteT,PTooH=TooHPlan", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOTsooniTegevus", false, 0x26, "TAB_TsooniTegevusMap",
         "Tsoon=Tsoon,Tegevus=Tooliik,Tasuliik=Tasuliik,Allyksus=Allyksus,Osakond=Osakond,FAllyksus=FilterAllyksus,FOsakond=FilterOsakond,FAmet=FilterAmet,FTooline=FilterTooline,FTooleping=FilterTooleping", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOTsooniTegevusAnalListItm", false, 0x27, "TAB_TsooniTegevusAnal",
         "Tegevus=Tegevus,AnalKood=AnalKood", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOTsooniLogBatch", false, 0x28, "TAB_TsooniLogBatch",
         "Nimi=Name,Hetk=Loodud,InputSrc=Allikas", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOToolepinguKuuNormH", false, 0x1F, "TAB_TLKuuNormH",
         "Tooleping=Tooleping,Aasta=Aasta,Kuu=Kuu,NormH=NormH", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOGraafikuKoostamine", false, 0x0B, "TAB_",
         "*=ID", CacheKind::None},
        {WEXMapper::Graafik, "TBOGraafikuJatkamine", false, 0x1B, "TAB_",
         "*=ID", CacheKind::None},
        {WEXMapper::Graafik, "TBOTyypgraafikugaLeping", false, 0x18, "TAB_",
         "col=Tooleping", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOGrPlaaniItm", false, 0x2D, "TAB_PlaanGraafik",
         "Kuupaev=Kuupaev,Vahetus=Vahetus,Tooleping=Tooleping", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOGrPlaaniToo", false, 0x2E, "TAB_PlaanGrTood",
         "AlgMin=AlgIntervall,Kestus=Kestus,Tegevus=Tooliik,Graafik=:Graafik,Projekt=Projekt,Allyksus=Allyksus,Osakond=Osakond,Tasuliik=Tasuliik", CacheKind::Tree},
        {WEXMapper::Graafik, "TBOGrPlaaniAnalyytika", false, 0x2F, "TAB_PlaanGrAnal",
         "Tegevus=Tegevus,AnalKood=AnalKood", CacheKind::Tree},
        {WEXMapper::Systeem, "TSystemUser", true, 0x08, "SYS_WEX_Users",
         "UserName=UserName,FirstName=Eesnimi,LastName=Perenimi,TLFDef=:TLFDef,AYksLPK=LPKAYksOrd,OsakLPK=LPKOsakOrd,Export=Export,Import=Import,GrPlanKinnit=GrPlaaniKinnitamine,Lisatasud=LisatasuMaaramine,LTasuNaeb=LisatasuNagemine,GrMuut=GrMuutmine,IK=NaebIsikukoodi", CacheKind::Tree},
        {WEXMapper::Systeem, "TSystemRole", true, 0x09, "SYS_Rollid",
         "Name=Name,SysName=SysName", CacheKind::Tree},
        {WEXMapper::Systeem, "TBOSysUser", true, 0x01, "SYS_ParamUsr",
         "TooajaFormaat=TooajaFormaat,TooliseNimeFormaat=TooliseNimeFormaat,ConfirmExitApp=ConfirmExitApp,FldOtsiTooline=FldOtsiTooline,VisibleDetColSets=VisibleDetColSets,IsikuTLepListCols=PP_TLKaardiCols,FindTLColumns=PP_FindTLCols,UILanguage=UILanguage,GrPopMVahetused=GrPopMVahetused,GrPopMAllInOne=GrPopMAllInOne,TegevusDlgTabOrder=PP_TegDlgTabOrd,GrINSERTTyyppaev=GrINSERT_Tyyppaev,CurrentView=CurrentView,ViewYksus=ViewYksus,ViewOsakond=ViewOsakond,ViewProjekt=ViewProjekt,ViewTeam=ViewTeam,ViewTooline=ViewTooline,ViewFilter=ViewFilter,NegNumColor=NegNumColor,PosNumColor=PosNumColor,DayNVColor=DayNVColor,DayPyColor=DayPyColor,DayPEColor=DayPEColor,BkgNVColor=BkgNVColor,FontGraafik=PP_GraafikuFont,TBarAllowMonthChange=TBarAllowMonthChange,TBarChangeMonthBtns=TBarChangeMonthBtns,TBarSelectMonthBtn=TBarSelectMonthBtn,TBarFilterLabels=TBarFilterLabels,TBarToolisteRegister=TBarToolisteRegister,VK_Prefix=VK_Prefix,VK_Sufix=VK_Sufix,VK_Eraldaja=VK_Eraldaja,GrItmSeparator=GrItmSeparator,VahLoppAlgusePaeval=VahLoppAlgusePaeval", CacheKind::Tree},
        {WEXMapper::Systeem, "TBOSysOptions", true, 0x02, "SYS_ParamSys",
         "DBBUpDate=BackupDate,DBBUpInterval=BackupInterval,DBVersioon=DBVersion,DBName=Firma,MOAYTooLepListAll=AYNimekirjasKoikTootanud,AllyksuseAjaarvestus=AllyksuseAjaarvestus,AutoLockInt=AutoLockInterval,AutoLogoutTO=AutoLogoutTimeout,Logi_LogInOut=Logi_Login,DefaultTooHMeetod=DefaultTooHLiik,DefaultYleHPer=DefaultYleHPer,DefaultYHPAlgKuu=DefaultYHPAlgKuu,DefaultNormHLiik=DefaultNormHLiik,RemOpAdr=KaughooldusAddr,RemOpPort=KaughooldusPort,ImpPuudubAinultTooP=ImpPuudumisedAinultTooP,CheckIsikByExtID=IsikukoodiksOnExtID,UniqueVahTahis=UniqueVahetuseTahis,VahetusTahisLen=VahetusTahisLen,TooHOnlySubPrj=TooHAinultAlamProjektidele", CacheKind::Tree},
        {WEXMapper::Systeem, "TBOImportBOs", false, 0x0C, "*",
         "*=Data", CacheKind::None},
        {WEXMapper::Systeem, "TCalcParameter", true, 0x04, "TAB_KuuCalcParams",
         "Aasta=Aasta,Kuu=Kuu,Lukus=Lukus,NormMin=NormToominutid,PyhaLyh=PyhadeLyhendus", CacheKind::Tree},
        {WEXMapper::Systeem, "TBOPyhaLiik", true, 0x05, "TAB_PyhaLiik",
         "Nimi=Name", CacheKind::Tree},
        {WEXMapper::Systeem, "TBOPyhaCalcAlgo", true, 0x0E, "TAB_PyhaCalcAlgo",
         "FncName=:Name,Liik=Liik,Kuu=Kuu,Paevi=Paev,Param=Param", CacheKind::Tree},
        {WEXMapper::Systeem, "TBOPyha", true, 0x06, "TAB_Pyhad",
         "Nimi=Name,Liik=Liik,AlgAasta=AlgAasta,LopAasta=LopAasta,Kuu=Kuu,Paev=Paev,CalcAlgo=CalcAlgoID,Lyhendab=LyhendabToopaeva", CacheKind::Tree},
        {WEXMapper::Systeem, "TBOSysAastaPyhad", true, 0x07, "*",
         "*=Aasta", CacheKind::Tree},
        {WEXMapper::Systeem, "TBOExecuteSQL", true, 0x00, "*",
         "*=Command", CacheKind::None},
        {WEXMapper::Systeem, "TBOImportPuudumine", false, 0x11, "*",
         "*=Tooline", CacheKind::None},
        {WEXMapper::Systeem, "TBOSysRepCategory", true, 0x0B, "TAB_REP_Kategooria",
         "Name=Name", CacheKind::Tree},
        {WEXMapper::Systeem, "TBOSysReportBase", true, 0x0A, "TAB_REP_Aruanne",
         "Nimi=Name,Kateg=Category,DBVer=ReqDBVer,DataSrc=DataSource,Tyyp=Engine,PrgVer=ReqExeVer,RepVer=RepVersion", CacheKind::Tree},
        {WEXMapper::Systeem, "TBOSysReport", true, 0x0C, "TAB_REP_Aruanne",
         "Nimi=Name,Kateg=Category,DBVer=ReqDBVer,DataSrc=DataSource,Tyyp=Engine,PrgVer=ReqExeVer,RepVer=RepVersion,QParams=:Params,Query=:Query,VarMap=:VarMap", CacheKind::Tree},
        {WEXMapper::Systeem, "TBOSysRepItem", true, 0x0D, "TAB_REP_Item",
         "Report=ReportID,Name=Name,Item=:Data,Setup=:Params", CacheKind::Tree},
        {WEXMapper::Systeem, "TBOFilter", false, 0x29, "TAB_Filter",
         "Nimi=Name,Paring=:Query,Kasutaja=:KasutajaID", CacheKind::Tree},
        {WEXMapper::Systeem, "TBOUsersReportParams", true, 0x0F, "TAB_REP_Usr_Params",
         "UserID=UserID,Report=Report,Setup=:Params", CacheKind::Tree},
        {WEXMapper::Systeem, "TBOImportUkseLogItem", false, 0x31, "TAB_TsooniLog",
         "Kaart=Kaart,Kontroller=UkseID,ActHetk=Hetk,RawData=RawData", CacheKind::Tree},
    };
    // The caller gets a reference to the function's own static vector. Nothing changes it after it
    // is built, so the addresses of its elements hold until the program ends, and findSchemaEntry
    // depends on that when it hands out a pointer to one. The language makes the first call build
    // the vector once even when several threads arrive together. Bind the result to a const
    // reference: a copy costs an allocation, and pointers into the copy die with it.
    return entries;
}

// The name must match exactly, letter case included: TBOTooLiik is found, while TBOTooliik is not,
// although the table of that class is spelled TAB_Tooliik. The search walks the rows in order, so
// a name near the end, such as TBOImportUkseLogItem, is compared with nearly the whole table
// first; code that needs the same entry repeatedly does better to keep the pointer. The pointer
// refers into the shared table and must not be deleted.
const SchemaEntry* findSchemaEntry(const QString& className)
{
    // The loop variable has to stay a reference: &e is then the address of the element in the
    // static vector, whereas a copy would leave the caller with a pointer to a dead local. The
    // first match ends the search, so a second row with the same class name would never be
    // reached. QLatin1String only wraps the characters of the entry, so no string is allocated for
    // each comparison.
    for (const SchemaEntry& e : wexSchemaMap())
        if (className == QLatin1String(e.className))
            return &e;
    // An empty or misspelt name ends here, as no row has an empty class name. Since classBinding
    // takes its entry by reference, this null must be tested before the result is dereferenced and
    // passed on to it.
    return nullptr;
}

// Only the class name of the entry counts here; its mapper, table and columns play no part. The
// table stores lambdas without captures, which convert to plain function pointers, so building it
// calls no staticClass: that happens when the class is looked up. Each line names its class twice,
// and the compiler checks only the name inside the lambda; a slip in the quoted one shows at run
// time as nullptr. Adding a class therefore takes its header above, a row in wexSchemaMap and a
// line here with the same spelling. The caller does not own the returned object.
const BOClassInfo* classBinding(const SchemaEntry& entry)
{
    // One line per class as it joins the program.
    static const QHash<QString, const BOClassInfo* (*)()> classes = {
        {QStringLiteral("TBOExecuteSQL"), [] { return &TBOExecuteSQL::staticClass(); }},
        {QStringLiteral("TBOAmet"), [] { return &TBOAmet::staticClass(); }},
        {QStringLiteral("TBOVahetuseLiik"), [] { return &TBOVahetuseLiik::staticClass(); }},
        {QStringLiteral("TBOTooLiik"), [] { return &TBOTooLiik::staticClass(); }},
        {QStringLiteral("TBOLisatasu"), [] { return &TBOLisatasu::staticClass(); }},
        {QStringLiteral("TBOTasuliik"), [] { return &TBOTasuliik::staticClass(); }},
        {QStringLiteral("TBOAnalyytikakood"), [] { return &TBOAnalyytikakood::staticClass(); }},
        {QStringLiteral("TBOTLTunnus"), [] { return &TBOTLTunnus::staticClass(); }},
        {QStringLiteral("TBOAnalGrupp"), [] { return &TBOAnalGrupp::staticClass(); }},
        {QStringLiteral("TBOAnalGruppListItm"), [] { return &TBOAnalGruppListItm::staticClass(); }},
        {QStringLiteral("TBOSysOptions"), [] { return &TBOSysOptions::staticClass(); }},
        {QStringLiteral("TBOTooHMeetod"), [] { return &TBOTooHMeetod::staticClass(); }},
        {QStringLiteral("TCalcParameter"), [] { return &TCalcParameter::staticClass(); }},
        {QStringLiteral("TBOPyhaLiik"), [] { return &TBOPyhaLiik::staticClass(); }},
        {QStringLiteral("TBOPyhaCalcAlgo"), [] { return &TBOPyhaCalcAlgo::staticClass(); }},
        {QStringLiteral("TBOPyha"), [] { return &TBOPyha::staticClass(); }},
        {QStringLiteral("TBOSysAastaPyhad"), [] { return &TBOSysAastaPyhad::staticClass(); }},
        {QStringLiteral("TBOVahetus"), [] { return &TBOVahetus::staticClass(); }},
        {QStringLiteral("TBOGrAnalyytika"), [] { return &TBOGrAnalyytika::staticClass(); }},
        {QStringLiteral("TBOLisatasuItm"), [] { return &TBOLisatasuItm::staticClass(); }},
        {QStringLiteral("TBOGraafikuItm"), [] { return &TBOGraafikuItm::staticClass(); }},
        {QStringLiteral("TBOTegevus"), [] { return &TBOTegevus::staticClass(); }},
        {QStringLiteral("TBOTyypPaev"), [] { return &TBOTyypPaev::staticClass(); }},
        {QStringLiteral("TBOTyypgraafik"), [] { return &TBOTyypgraafik::staticClass(); }},
        {QStringLiteral("TBOTyypgraafikuPaev"), [] { return &TBOTyypgraafikuPaev::staticClass(); }},
        {QStringLiteral("TBOTyypGPaevaToo"), [] { return &TBOTyypGPaevaToo::staticClass(); }},
        {QStringLiteral("TBOGraafikuKoostamine"), [] { return &TBOGraafikuKoostamine::staticClass(); }},
        {QStringLiteral("TBOGraafikuJatkamine"), [] { return &TBOGraafikuJatkamine::staticClass(); }},
        {QStringLiteral("TBOTyypgraafikugaLeping"), [] { return &TBOTyypgraafikugaLeping::staticClass(); }},
        {QStringLiteral("TBOTyypPaevaTegevus"), [] { return &TBOTyypPaevaTegevus::staticClass(); }},
        {QStringLiteral("TBOTyypPTooAnalyytika"), [] { return &TBOTyypPTooAnalyytika::staticClass(); }},
        {QStringLiteral("TBOTyyppaevaLisatasu"), [] { return &TBOTyyppaevaLisatasu::staticClass(); }},
        {QStringLiteral("TBOGrPlaaniItm"), [] { return &TBOGrPlaaniItm::staticClass(); }},
        {QStringLiteral("TBOGrPlaaniToo"), [] { return &TBOGrPlaaniToo::staticClass(); }},
        {QStringLiteral("TBOGrPlaaniAnalyytika"), [] { return &TBOGrPlaaniAnalyytika::staticClass(); }},
        {QStringLiteral("TBOToolepinguKuuNormH"), [] { return &TBOToolepinguKuuNormH::staticClass(); }},
        {QStringLiteral("TBOTooline"), [] { return &TBOTooline::staticClass(); }},
        {QStringLiteral("TBOTooleping"), [] { return &TBOTooleping::staticClass(); }},
        {QStringLiteral("TBOAllyksus"), [] { return &TBOAllyksus::staticClass(); }},
        {QStringLiteral("TBOAllyksuseKuuPlaan"), [] { return &TBOAllyksuseKuuPlaan::staticClass(); }},
        {QStringLiteral("TBOOsakond"), [] { return &TBOOsakond::staticClass(); }},
        {QStringLiteral("TBOProjekt"), [] { return &TBOProjekt::staticClass(); }},
        {QStringLiteral("TBOTeam"), [] { return &TBOTeam::staticClass(); }},
        {QStringLiteral("TBOTootsoon"), [] { return &TBOTootsoon::staticClass(); }},
        {QStringLiteral("TBOTsooniUks"), [] { return &TBOTsooniUks::staticClass(); }},
        {QStringLiteral("TBOTsooniTegevus"), [] { return &TBOTsooniTegevus::staticClass(); }},
        {QStringLiteral("TBOTsooniTegevusAnalListItm"), [] { return &TBOTsooniTegevusAnalListItm::staticClass(); }},
        {QStringLiteral("TBOTsooniLogBatch"), [] { return &TBOTsooniLogBatch::staticClass(); }},
        {QStringLiteral("TBOTooajaLogItm"), [] { return &TBOTooajaLogItm::staticClass(); }},
        {QStringLiteral("TBOTeamMember"), [] { return &TBOTeamMember::staticClass(); }},
        {QStringLiteral("TSystemUser"), [] { return &TSystemUser::staticClass(); }},
        {QStringLiteral("TSystemRole"), [] { return &TSystemRole::staticClass(); }},
        {QStringLiteral("TBOSysUser"), [] { return &TBOSysUser::staticClass(); }},
        {QStringLiteral("TBOFilter"), [] { return &TBOFilter::staticClass(); }},
        {QStringLiteral("TBOSysRepCategory"), [] { return &TBOSysRepCategory::staticClass(); }},
        {QStringLiteral("TBOSysReportBase"), [] { return &TBOSysReportBase::staticClass(); }},
        {QStringLiteral("TBOSysReport"), [] { return &TBOSysReport::staticClass(); }},
        {QStringLiteral("TBOSysRepItem"), [] { return &TBOSysRepItem::staticClass(); }},
        {QStringLiteral("TBOUsersReportParams"), [] { return &TBOUsersReportParams::staticClass(); }},
        {QStringLiteral("TBOSisestusRutiin"), [] { return &TBOSisestusRutiin::staticClass(); }},
        {QStringLiteral("TBORutiiniTegevus"), [] { return &TBORutiiniTegevus::staticClass(); }},
        {QStringLiteral("TBOImportBOs"), [] { return &TBOImportBOs::staticClass(); }},
        {QStringLiteral("TBOImportPuudumine"), [] { return &TBOImportPuudumine::staticClass(); }},
        {QStringLiteral("TBOImportUkseLogItem"), [] { return &TBOImportUkseLogItem::staticClass(); }},
    };
    // The entry's plain characters become a QString for this search, because that is the key type
    // of the hash. The match is as exact as in findSchemaEntry, but the order of the lines plays
    // no part. For the entry of TSystemUser the search finds the lambda under "TSystemUser", and
    // calling it gives the address of TSystemUser::staticClass().
    const auto it = classes.find(QLatin1String(entry.className));
    // The comparison with end() must come first, since dereferencing the end iterator is
    // undefined. What *it yields is the stored function pointer, and the last pair of parentheses
    // calls it. A null from here means something other than a null from findSchemaEntry: the class
    // has its schema row but no line in this table, as with TBOStandardImport, so its columns are
    // known while no BOClassInfo can be had for it.
    return it == classes.end() ? nullptr : (*it)();
}
