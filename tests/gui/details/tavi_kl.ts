<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="kl" sourcelanguage="en">
<!-- A test table: a language switch that only begins with "ja". -->
<context>
    <name>Localized</name>
    <message>
        <source>Localized.klang</source>
        <translation>jap</translation>
    </message>
</context>
</TS>
