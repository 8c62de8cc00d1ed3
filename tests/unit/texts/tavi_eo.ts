<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="eo" sourcelanguage="en">
<!-- A test table: the language switch in capitals, the About item's switch
     left out, and one text translated. -->
<context>
    <name>Localized</name>
    <message>
        <source>Localized.klang</source>
        <translation>JA</translation>
    </message>
    <message>
        <source>Localized.kOpen</source>
        <translation>Malfermi</translation>
    </message>
</context>
</TS>
