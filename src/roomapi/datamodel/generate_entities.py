#!/usr/bin/env python3
"""Generates the room's row classes and the database's table properties from RoomTables.def.

Qt's moc needs every property spelled out in a header, so the one table list is expanded here
into C++: one QObject class per table (properties, NOTIFY signals, setters), the schema that
ReadFromObject and UpdateProperty look fields up in, and RoomStateTables with the 18 table
properties. The classes marked "completed" are generated as <Name>Fields and finished by hand.

usage: generate_entities.py RoomTables.def OUTPUT_DIR
"""

import sys
from pathlib import Path

SCALARS = {
    # type: (C++ field type, default, property type, conversion, back conversion, FieldType)
    "int": ("int", " = 0", "int", "convert::toInt(v)", "convert::fromInt", "Int"),
    "Number": ("double", " = std::numeric_limits<double>::quiet_NaN()", "double", "convert::toNumber(v)",
               "convert::fromNumber", "Number"),
    "Boolean": ("bool", " = false", "bool", "convert::toBoolean(v)", "convert::fromBoolean", "Boolean"),
    "String": ("QString", "", "QString", "convert::toString(v)", "convert::fromString", "String"),
    "Date": ("QDateTime", "", "QDateTime", None, "convert::fromDate", "Date"),
    "any": ("platform::amf::Value", " = nullptr", "QVariant", "v", None, "Any"),
}


class Field:
    def __init__(self, name, kind, target=None, sort=None, access="replicated"):
        self.name, self.kind, self.target, self.sort, self.access = name, kind, target, sort, access


class Table:
    def __init__(self, name, index, sealed, completed):
        self.name, self.index, self.sealed, self.completed = name, index, sealed, completed
        self.fields = []

    @property
    def cls(self):
        return self.name + "Fields" if self.completed else self.name


def fail(msg):
    sys.exit("RoomTables.def: " + msg)


def parse(path):
    tables = []
    for number, raw in enumerate(Path(path).read_text().splitlines(), 1):
        line = raw.split("#", 1)[0].rstrip()
        if not line:
            continue
        words = line.split()
        if not raw[0].isspace():
            if words[0] != "table" or len(words) < 2:
                fail(f"line {number}: expected 'table <Name> [sealed] [completed]'")
            flags = set(words[2:])
            if flags - {"sealed", "completed"}:
                fail(f"line {number}: unknown table flags {flags}")
            tables.append(Table(words[1], len(tables), "sealed" in flags, "completed" in flags))
            continue
        if not tables:
            fail(f"line {number}: field before any table")
        name, kind, rest = words[0], words[1], words[2:]
        access = "replicated"
        if rest and rest[-1] in ("derived", "client"):
            access = rest.pop()
        target = sort = None
        if kind == "parent":
            target = name
        elif kind == "ref":
            target = rest.pop(0)
        elif kind == "list":
            target = rest.pop(0)
            if rest[:1] == ["sorted"]:
                sort = rest[1]
                rest = rest[2:]
        elif kind not in SCALARS and kind != "stream":
            fail(f"line {number}: unknown type {kind}")
        if rest:
            fail(f"line {number}: unexpected {' '.join(rest)}")
        tables[-1].fields.append(Field(name, kind, target, sort, access))
    return tables


def check(tables):
    names = {t.name: t for t in tables}
    if len(tables) != 18:
        fail(f"expected 18 tables, found {len(tables)}")
    for t in tables:
        seen = set()
        for f in t.fields:
            if f.name in seen or f.name in ("ID", "HXAPI", "DynamicObj"):
                fail(f"{t.name}.{f.name} declared twice")
            seen.add(f.name)
            if f.target and f.target not in names:
                fail(f"{t.name}.{f.name} names no table {f.target}")
            if f.sort:
                key = next((g for g in names[f.target].fields if g.name == f.sort), None)
                if not key or key.kind not in ("int", "Number"):
                    fail(f"{t.name}.{f.name} is sorted by {f.sort}, no number of {f.target}")
        # The parent of every declared foreign key has a list for these rows. An open row without
        # the parent field keeps the parent aside (Room has no Settings field); a sealed one cannot.
        for f in t.fields:
            if f.name.endswith("ID") and f.name[:-2] in names:
                parent = names[f.name[:-2]]
                if t.sealed and not any(g.name == parent.name and g.kind == "parent" for g in t.fields):
                    fail(f"{t.name}.{f.name} has no parent field {parent.name}")
                if not any(g.kind == "list" and g.name == t.name + "List" for g in parent.fields):
                    fail(f"{parent.name} has no {t.name}List for {t.name}.{f.name}")
                if parent.index >= t.index:
                    fail(f"{parent.name} must come before its child table {t.name}")


def qstr(s):
    return f'QStringLiteral("{s}")'


def setter(f):
    return "set" + f.name


def header(tables):
    out = ["// Generated by generate_entities.py from RoomTables.def. Do not edit.", "#pragma once", "",
           '#include "roomapi/datamodel/EntityBase.h"', '#include "roomapi/datamodel/EntityCollection.h"',
           '#include "roomapi/datamodel/PlayedStream.h"', "", "#include <QDateTime>", "#include <QVariant>",
           "#include <limits>", "#include <memory>", ""]
    for t in tables:
        if t.completed:
            out.append(f'Q_MOC_INCLUDE("roomapi/datamodel/{t.name}.h")')
    out += ["", "namespace roomapi {", ""]
    out += [f"class {t.name};" for t in tables]
    out += ["", "// Positions of the tables in top-down order.", "namespace tables {", "enum Index : int {"]
    out += [f"    {t.name}," for t in tables]
    out += ["    Count", "};", "} // namespace tables", ""]
    for t in tables:
        out += class_decl(t)
    out += ["} // namespace roomapi", ""]
    return "\n".join(out)


def prop_type(f):
    if f.kind in SCALARS:
        return SCALARS[f.kind][2]
    if f.kind in ("parent", "ref"):
        return f"roomapi::{f.target}*"
    if f.kind == "list":
        return "roomapi::EntityCollection*"
    return "roomapi::PlayedStream*"


def class_decl(t):
    c = t.cls
    o = []
    o.append(f"// Row of table \"{t.name}\"" + (", sealed" if t.sealed else "") +
             (f"; the final class {t.name} derives from it." if t.completed else "."))
    o.append(f"class {c} : public EntityBase {{")
    o.append("    Q_OBJECT")
    for f in t.fields:
        pt = prop_type(f)
        if f.kind == "list":
            o.append(f"    Q_PROPERTY({pt} {f.name} READ {f.name} CONSTANT)")
        elif f.kind == "any":
            o.append(f"    Q_PROPERTY({pt} {f.name} READ {f.name}Variant NOTIFY {f.name}Changed)")
        else:
            o.append(f"    Q_PROPERTY({pt} {f.name} READ {f.name} NOTIFY {f.name}Changed)")
    o.append("public:")
    if t.completed:
        o.append(f"    ~{c}() override;")
    else:
        o.append(f"    {c}();")
        o.append(f"    ~{c}() override;")
    o.append("    static const TableSchema& staticSchema();")
    o.append("    const TableSchema& schema() const override { return staticSchema(); }")
    o.append("")
    for f in t.fields:
        if f.kind in SCALARS:
            ctype = SCALARS[f.kind][0]
            ret = ctype if ctype in ("int", "double", "bool") else f"const {ctype}&"
            o.append(f"    {ret} {f.name}() const {{ return m_{f.name}; }}")
            if f.kind == "any":
                o.append(f"    QVariant {f.name}Variant() const {{ return m_{f.name}.toVariant(); }}")
        elif f.kind in ("parent", "ref"):
            o.append(f"    roomapi::{f.target}* {f.name}() const {{ return m_{f.name}.get(); }}")
            o.append(f"    const std::shared_ptr<roomapi::{f.target}>& shared{f.name}() const {{ return m_{f.name}; }}")
        elif f.kind == "list":
            o.append(f"    roomapi::EntityCollection* {f.name}() const {{ return m_{f.name} ? m_{f.name} : make{f.name}(); }}")
        else:
            o.append(f"    roomapi::PlayedStream* {f.name}() const {{ return m_{f.name}.get(); }}")
            o.append(f"    const std::shared_ptr<roomapi::PlayedStream>& shared{f.name}() const {{ return m_{f.name}; }}")
    public_setters = [f for f in t.fields if f.access == "client"]
    if public_setters:
        o.append("")
        o.append("    // Written by the room's services, not by row events.")
        for f in public_setters:
            o.append("    " + setter_decl(f) + ";")
    o.append("")
    o.append("signals:")
    for f in t.fields:
        if f.kind != "list":
            o.append(f"    void {f.name}Changed();")
    o.append("")
    o.append("protected:")
    if t.completed:
        o.append(f"    {c}();")
    for f in t.fields:
        if f.kind != "list" and f.access != "client":
            o.append("    " + setter_decl(f) + ";")
    o.append("")
    o.append("private:")
    for f in t.fields:
        if f.kind == "list":
            o.append(f"    roomapi::EntityCollection* make{f.name}() const;")
    for f in t.fields:
        o.append("    " + member_decl(f))
    o.append("};")
    o.append("")
    return o


def setter_decl(f):
    if f.kind in SCALARS:
        ctype = SCALARS[f.kind][0]
        # Texts, dates and values are taken by value: the conversions make a new one to move in.
        return f"void {setter(f)}({ctype} value)"
    if f.kind in ("parent", "ref"):
        return f"void {setter(f)}(std::shared_ptr<roomapi::{f.target}> value)"
    return f"void {setter(f)}(std::shared_ptr<roomapi::PlayedStream> value)"


def member_decl(f):
    if f.kind in SCALARS:
        ctype, default = SCALARS[f.kind][0], SCALARS[f.kind][1]
        return f"{ctype} m_{f.name}{default};"
    if f.kind in ("parent", "ref"):
        return f"std::shared_ptr<roomapi::{f.target}> m_{f.name};"
    if f.kind == "list":
        # Made when first asked for: most rows' lists are never filled or shown.
        return f"mutable roomapi::EntityCollection* m_{f.name} = nullptr;"
    return f"std::shared_ptr<roomapi::PlayedStream> m_{f.name};"


def source(tables):
    out = ["// Generated by generate_entities.py from RoomTables.def. Do not edit.",
           '#include "roomapi/datamodel/RoomEntities.h"', ""]
    for t in tables:
        if t.completed:
            out.append(f'#include "roomapi/datamodel/{t.name}.h"')
    out += ['#include "roomapi/datamodel/FieldConversion.h"', "", "namespace roomapi {", "",
            "using platform::amf::Value;", ""]
    for t in tables:
        out += class_impl(t)
    out.append("const std::vector<const TableSchema*>& roomTableSchemas() {")
    out.append("    static const std::vector<const TableSchema*> all{")
    out += [f"        &{t.cls}::staticSchema()," for t in tables]
    out += ["    };", "    return all;", "}", ""]
    out += ["} // namespace roomapi", ""]
    return "\n".join(out)


def class_impl(t):
    c = t.cls
    o = []
    o.append(f"{c}::{c}() = default;")
    o.append("")
    for f in t.fields:
        if f.kind == "list":
            sort = qstr(f.sort) if f.sort else "QString()"
            o.append(f"EntityCollection* {c}::make{f.name}() const {{")
            o.append(f"    m_{f.name} = EntityCollection::makeChildList({qstr(f.target)}, {sort}, const_cast<{c}*>(this));")
            o.append(f"    const_cast<{c}*>(this)->childListMade(*m_{f.name});")
            o.append(f"    adoptPendingChildren(m_{f.name});")
            o.append(f"    return m_{f.name};")
            o.append("}")
            o.append("")
    o.append(f"{c}::~{c}() = default;")
    o.append("")
    for f in t.fields:
        if f.kind == "list" or f.access == "client":
            pass
        if f.kind == "list":
            continue
        notify = f"&{c}::{f.name}Changed"
        if f.kind in SCALARS:
            o.append(f"{setter_decl(f).replace('void ', f'void {c}::', 1)} {{")
            value = "value" if SCALARS[f.kind][0] in ("int", "double", "bool") else "std::move(value)"
            o.append(f'    writeField(this, m_{f.name}, {value}, "{f.name}", {notify});')
        else:
            o.append(f"{setter_decl(f).replace('void ', f'void {c}::', 1)} {{")
            o.append(f'    writeRow(this, m_{f.name}, std::move(value), "{f.name}", {notify});')
        o.append("}")
        o.append("")
    o.append(f"const TableSchema& {c}::staticSchema() {{")
    o.append("    static const TableSchema schema(")
    o.append(f"        {qstr(t.name)}, tables::{t.name}, {'true' if t.sealed else 'false'},")
    o.append("        {")
    o.append("            " + complete([".name = QStringLiteral(\"ID\")", ".type = FieldType::Int",
                                         f".assign = [](EntityBase& e, const Value& v) {{ static_cast<{c}&>(e).setID(convert::toInt(v)); }}",
                                         ".read = [](const EntityBase& e) { return convert::fromInt(e.ID()); }"]) + ",")
    for reserved in ("HXAPI", "DynamicObj"):
        o.append("            " + complete([f".name = {qstr(reserved)}", ".type = FieldType::Reserved"]) + ",")
    for f in t.fields:
        o.append("            " + field_info(t, f) + ",")
    o.append("        },")
    o.append(f"        []() -> std::shared_ptr<EntityBase> {{ return makeRow<roomapi::{t.name}>(); }});")
    o.append("    return schema;")
    o.append("}")
    o.append("")
    return o


def field_info(t, f):
    c = t.cls
    access = {"replicated": "FieldAccess::Replicated", "derived": "FieldAccess::Derived",
              "client": "FieldAccess::Client"}[f.access]
    parts = [f".name = {qstr(f.name)}"]
    if f.kind in SCALARS:
        ctype, _, _, conv, back, ftype = SCALARS[f.kind]
        parts.append(f".type = FieldType::{ftype}")
        parts.append(f".access = {access}")
        if conv is None:  # Date: the error names the field
            conv = f'convert::toDate(v, {qstr(t.name)}, {qstr(f.name)})'
        parts.append(f".assign = [](EntityBase& e, const Value& v) {{ static_cast<{c}&>(e).{setter(f)}({conv}); }}")
        if back:
            parts.append(f".read = [](const EntityBase& e) {{ return {back}(static_cast<const {c}&>(e).{f.name}()); }}")
        else:
            parts.append(f".read = [](const EntityBase& e) {{ return static_cast<const {c}&>(e).{f.name}(); }}")
    elif f.kind in ("parent", "ref"):
        parts.append(f".type = FieldType::{'Parent' if f.kind == 'parent' else 'Ref'}")
        parts.append(f".access = {access}")
        parts.append(f".table = {qstr(f.target)}")
        parts.append(f".row = [](const EntityBase& e) -> EntityBase* {{ return static_cast<const {c}&>(e).{f.name}(); }}")
        if f.kind == "parent":
            parts.append(f".link = [](EntityBase& e, std::shared_ptr<EntityBase> r) {{ "
                         f"static_cast<{c}&>(e).{setter(f)}(castRow<roomapi::{f.target}>(std::move(r), e, {qstr(f.name)})); }}")
        parts.append(f".release = [](EntityBase& e) {{ static_cast<{c}&>(e).m_{f.name}.reset(); }}")
    elif f.kind == "list":
        parts.append(".type = FieldType::List")
        parts.append(f".table = {qstr(f.target)}")
        if f.sort:
            parts.append(f".sortField = {qstr(f.sort)}")
        parts.append(f".list = [](const EntityBase& e) {{ return static_cast<const {c}&>(e).{f.name}(); }}")
        parts.append(f".existingList = [](const EntityBase& e) {{ return static_cast<const {c}&>(e).m_{f.name}; }}")
    else:
        parts.append(".type = FieldType::Stream")
        parts.append(f".access = {access}")
    return complete(parts)


FIELD_INFO_MEMBERS = [("name", None), ("type", None), ("access", "FieldAccess::Replicated"), ("table", "QString()"),
                      ("sortField", "QString()"), ("assign", "nullptr"), ("read", "nullptr"), ("row", "nullptr"),
                      ("link", "nullptr"), ("release", "nullptr"), ("list", "nullptr"),
                      ("existingList", "nullptr")]


def complete(parts):
    given = {p.split(" = ", 1)[0].lstrip("."): p for p in parts}
    out = []
    for member, default in FIELD_INFO_MEMBERS:
        out.append(given.pop(member) if member in given else f".{member} = {default}")
    assert not given, given
    return "FieldInfo{" + ", ".join(out) + "}"


def tables_header(tables):
    o = ["// Generated by generate_entities.py from RoomTables.def. Do not edit.", "#pragma once", "",
         '#include "platform/core/Observable.h"', '#include "roomapi/datamodel/EntityCollection.h"',
         '#include "roomapi/datamodel/RoomEntities.h"', "", "#include <QObject>", "#include <array>",
         "#include <memory>", "", "namespace roomapi {", "",
         "// The database's 18 tables as properties named after the table with \"List\" appended.",
         "class RoomStateTables : public QObject, public platform::Observable {", "    Q_OBJECT"]
    for t in tables:
        o.append(f"    Q_PROPERTY(roomapi::EntityCollection* {t.name}List READ {t.name}List CONSTANT)")
    o.append("public:")
    for t in tables:
        o.append(f"    EntityCollection* {t.name}List() const {{ return m_tables[tables::{t.name}].get(); }}")
    o += ["", "protected:", "    explicit RoomStateTables(QObject* parent = nullptr);", "    ~RoomStateTables() override;",
          "", "    std::array<std::unique_ptr<EntityCollection>, tables::Count> m_tables;", "};", "",
          "} // namespace roomapi", ""]
    return "\n".join(o)


def tables_source():
    return "\n".join(["// Generated by generate_entities.py from RoomTables.def. Do not edit.",
                      '#include "roomapi/datamodel/RoomStateTables.h"', "", "namespace roomapi {", "",
                      "RoomStateTables::RoomStateTables(QObject* parent) : QObject(parent) {}",
                      "RoomStateTables::~RoomStateTables() = default;", "", "} // namespace roomapi", ""])


def write(path, text):
    # Unchanged output keeps its time stamp, so a touched definition file rebuilds nothing.
    if path.exists() and path.read_text() == text:
        return
    path.write_text(text)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tables = parse(sys.argv[1])
    check(tables)
    out = Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    write(out / "RoomEntities.h", header(tables))
    write(out / "RoomEntities.cpp", source(tables))
    write(out / "RoomStateTables.h", tables_header(tables))
    write(out / "RoomStateTables.cpp", tables_source())


if __name__ == "__main__":
    main()
