<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:p="urn:tavrin:test:plant" exclude-result-prefixes="p">
  <xsl:output method="xml" indent="no" encoding="UTF-16"/>
  <xsl:template match="/p:Plant">
    <Sorted>
      <xsl:for-each select="p:Unit">
        <xsl:sort select="@Order" data-type="number"/>
        <U n="{@Name}"/>
      </xsl:for-each>
    </Sorted>
  </xsl:template>
</xsl:stylesheet>
