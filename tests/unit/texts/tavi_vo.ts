<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vo" sourcelanguage="en">
<!-- A test table: a language switch that only begins with "ja", and the
     About item's switch on by itself. -->
<context>
    <name>Localized</name>
    <message>
        <source>Localized.klang</source>
        <translation>jap</translation>
    </message>
</context>
<context>
    <name>LocalizedMenu</name>
    <message>
        <source>LocalizedMenu.kLocal</source>
        <translation>ja</translation>
    </message>
</context>
</TS>
