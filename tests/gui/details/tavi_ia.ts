<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ia" sourcelanguage="en">
<!-- A test table: the language switch "ja" in another letter case, every
     other text English. -->
<context>
    <name>Localized</name>
    <message>
        <source>Localized.klang</source>
        <translation>jA</translation>
    </message>
</context>
</TS>
