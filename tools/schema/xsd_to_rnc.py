"""Writes the preset collection schema (docs/preset-collection.xsd) in RELAX NG's
compact syntax, for editors that read that form (Emacs's nxml-mode). It knows
the parts of XML Schema that schema uses and no more: anything else stops it
with the construct named, so the two schemas cannot drift apart unnoticed.

    xsd_to_rnc.py SCHEMA.xsd OUTPUT.rnc
"""

import sys
import xml.etree.ElementTree as ET

XS = "{http://www.w3.org/2001/XMLSchema}"
RNC_KEYWORDS = {"attribute", "default", "datatypes", "div", "element", "empty", "external", "grammar", "include",
                "inherit", "list", "mixed", "namespace", "notAllowed", "parent", "start", "string", "text", "token"}
FACETS = {"pattern", "maxLength", "minLength", "length"}


class Unsupported(Exception):
    pass


def local(tag):
    return tag[len(XS):] if tag.startswith(XS) else tag


def name(text):
    return "\\" + text if text in RNC_KEYWORDS else text


def literal(text):
    # The compact syntax reads \x{...} escapes everywhere, inside literals too.
    if "\\x" in text or "\n" in text:
        raise Unsupported("a literal with \\x or a line break: %r" % text)
    if '"' not in text:
        return '"%s"' % text
    if "'" not in text:
        return "'%s'" % text
    raise Unsupported("a literal with both quotes: %r" % text)


def type_ref(qualified):
    if qualified.startswith("xs:"):
        return "xsd:" + qualified[3:]
    return name(qualified)


def occurrence(node):
    low, high = node.get("minOccurs", "1"), node.get("maxOccurs", "1")
    suffix = {("1", "1"): "", ("0", "1"): "?", ("0", "unbounded"): "*", ("1", "unbounded"): "+"}.get((low, high))
    if suffix is None:
        raise Unsupported("minOccurs=%s maxOccurs=%s" % (low, high))
    return suffix


def children(node):
    return [child for child in node if local(child.tag) != "annotation"]


def particle(node):
    kind = local(node.tag)
    if kind == "element":
        if children(node):
            raise Unsupported("an element with a type of its own: %s" % node.get("name"))
        return "element %s { %s }%s" % (name(node.get("name")), type_ref(node.get("type")), occurrence(node))
    if kind in ("sequence", "all"):
        parts = [particle(child) for child in children(node)]
        if not parts:
            return "empty"
        joined = (",\n" if kind == "sequence" else " &\n").join(parts)
        return "(%s)%s" % (joined, occurrence(node))
    raise Unsupported("xs:%s in a content model" % kind)


def attribute(node):
    if children(node) or node.get("default") or node.get("fixed"):
        raise Unsupported("attribute %s with more than a type" % node.get("name"))
    use = node.get("use", "optional")
    if use not in ("optional", "required"):
        raise Unsupported("attribute %s use=%s" % (node.get("name"), use))
    return "attribute %s { %s }%s" % (name(node.get("name")), type_ref(node.get("type", "xs:string")),
                                      "?" if use == "optional" else "")


def complex_type(node):
    attributes, content = [], []
    for child in children(node):
        if local(child.tag) == "attribute":
            attributes.append(attribute(child))
        else:
            content.append(particle(child))
    if len(content) > 1:
        raise Unsupported("complexType %s with more than one content model" % node.get("name"))
    return ",\n".join(attributes + (content or ["empty"]))


def restriction(node):
    base = type_ref(node.get("base"))
    values, patterns, params = [], [], []
    for facet in children(node):
        kind = local(facet.tag)
        if kind == "enumeration":
            values.append(facet.get("value"))
        elif kind == "pattern":
            patterns.append(facet.get("value"))
        elif kind in FACETS:
            params.append("%s = %s" % (kind, literal(facet.get("value"))))
        else:
            raise Unsupported("the facet xs:%s" % kind)
    if values:
        if patterns or params:
            raise Unsupported("an enumeration with other facets")
        return " | ".join("%s %s" % (base, literal(value)) for value in values)
    if patterns:
        # Several patterns of one type allow a value that matches any of them; in
        # RELAX NG every pattern parameter must match, so they become one choice.
        combined = patterns[0] if len(patterns) == 1 else "|".join("(%s)" % p for p in patterns)
        params.insert(0, "pattern = %s" % literal(combined))
    return "%s { %s }" % (base, " ".join(params)) if params else base


def simple_type(node):
    (body,) = children(node)
    kind = local(body.tag)
    if kind == "restriction":
        return restriction(body)
    if kind == "union":
        members = [type_ref(member) for member in body.get("memberTypes", "").split()]
        members += [simple_type(inline) for inline in children(body)]
        return " | ".join("(%s)" % member for member in members)
    raise Unsupported("xs:%s in a simple type" % kind)


def documentation(node):
    found = node.find(XS + "annotation/" + XS + "documentation")
    return "" if found is None else " ".join(found.text.split())


def indented(text, by="  "):
    return "\n".join(by + line for line in text.split("\n"))


def convert(xsd_path, xsd_name):
    root = ET.parse(xsd_path).getroot()
    lines = ["# The preset collection schema in RELAX NG compact syntax, written from",
             "# %s when the project is built: edit that file, not this one." % xsd_name,
             "# Check a file with: xmllint --noout --schema %s FILE" % xsd_name,
             "",
             'default namespace = ""',
             'datatypes xsd = "http://www.w3.org/2001/XMLSchema-datatypes"',
             ""]
    for node in children(root):
        kind = local(node.tag)
        note = documentation(node)
        if note:
            lines.append("# " + note)
        if kind == "element":
            lines.append("start = element %s { %s }" % (name(node.get("name")), type_ref(node.get("type"))))
        elif kind == "complexType":
            lines.append("%s =\n%s" % (name(node.get("name")), indented(complex_type(node))))
        elif kind == "simpleType":
            lines.append("%s = %s" % (name(node.get("name")), simple_type(node)))
        else:
            raise Unsupported("top-level xs:%s" % kind)
        lines.append("")
    return "\n".join(lines)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    source, output = sys.argv[1], sys.argv[2]
    try:
        text = convert(source, source.replace("\\", "/").rsplit("/", 1)[-1])
    except Unsupported as problem:
        sys.exit("xsd_to_rnc: %s uses what this converter does not know: %s; extend tools/schema/xsd_to_rnc.py"
                 % (source, problem))
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


if __name__ == "__main__":
    main()
