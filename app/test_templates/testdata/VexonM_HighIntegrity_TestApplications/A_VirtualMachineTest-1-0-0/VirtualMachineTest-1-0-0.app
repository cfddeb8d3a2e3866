<?xml version="1.0" encoding="UTF-16"?>
<Application xmlns="TavSourceCodeSchema3_0" Name="VirtualMachineTest" TaskConnection="" SyntaxVersion="8" ProductVersion="6.1.1000.69" Type="VMT" BuildVersion="6.1.1000.69" SaveDate="1979-12-31-00:00:00.000" CodePage="1252">
  <ApplicationAdminInfo SimulationMark="0" SILLevel="NonSIL" EncPassword="" MaxNumberOfForces="0"/>
  <VersionInfo MajorVersion="1" MinorVersion="0" Revision="0"/>
  <AccessInfo Guid="7E57A991-51C4-4D2E-9B3A-000000000021" State="Open"/>
  <ConnectedLibraries/>
  <ApplicationSourceBlocks>
    <DataTypes/>
    <FunctionBlockTypes/>
    <ControlModuleTypes/>
    <DiagramTypes/>
    <Diagrams/>
    <Programs>
      <ProgramRef Name="Program1.spr" Guid="7E57A991-51C4-4D2E-9B3A-000000000023"/>
    </Programs>
  </ApplicationSourceBlocks>
  <RootModType Guid="7e57a991-51c4-4d2e-9b3a-000000000024" InternalChangeTime="1979-12-31-00:00:00.000">
    <GlobalVariables/>
    <Variables/>
    <Signals/>
    <ControlModules/>
    <Description/>
  </RootModType>
  <CheckSum Value="33548"/>
</Application>
