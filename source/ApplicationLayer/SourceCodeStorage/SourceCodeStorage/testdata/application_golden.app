<?xml version="1.0" encoding="UTF-16"?>
<Application xmlns="TavSourceCodeSchema3_0" Name="App1" TaskConnection="C1.Fast" SyntaxVersion="8" ProductVersion="6.1.1000.69" Type="CTA51" BuildVersion="6.1.0.0" SaveDate="2003-11-03-15:03:15.416" CodePage="1252">
  <ApplicationAdminInfo SimulationMark="1" SILLevel="SIL3" EncPassword="K8&lt;Q" MaxNumberOfForces="300"/>
  <VersionInfo MajorVersion="2" MinorVersion="1" Revision="7"/>
  <AccessInfo Guid="0B3F7E2A-6C1D-4E8F-9A2B-3C4D5E6F7081" State="Released"/>
  <ConnectedLibraries>
    <ConnectedLibrary Name="Pumps" MajorVersion="1" MinorVersion="2" Revision="3" Guid="7C1E0D2F-4A3B-4C5D-8E6F-A1B2C3D4E5F6" FilePath="../Libs"/>
  </ConnectedLibraries>
  <ApplicationSourceBlocks>
    <DataTypes>
      <DataTypeRef Name="Recipe.dt" Guid="11111111-2222-3333-4444-555555555555"/>
      <DataTypeRef Name="Batch.dt" Guid="21111111-2222-3333-4444-555555555555"/>
    </DataTypes>
    <FunctionBlockTypes>
      <FunctionBlockTypeRef Name="Motor.fbt" Guid="31111111-2222-3333-4444-555555555555"/>
    </FunctionBlockTypes>
    <ControlModuleTypes/>
    <DiagramTypes/>
    <Diagrams/>
    <Programs>
      <ProgramRef Name="Main.spr" Guid="41111111-2222-3333-4444-555555555555"/>
    </Programs>
  </ApplicationSourceBlocks>
  <RootModType Guid="9A6D1C1E-3F0B-4C7E-8A51-22B0C9D1E4F7"/>
  <CheckSum Value="48957"/>
</Application>
