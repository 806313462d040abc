import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { createDom } from "./support/dom.mjs";
import { importFresh } from "./support/modules.mjs";

// Screens import icons by name; a missing one would stop the whole module graph from loading.
const ICON_NAMES = [
  "Dices", "Users", "HeartPulse", "ShoppingBag", "Plus", "Download", "Upload", "User", "Shield",
  "Trash2", "ChevronDown", "FileText", "ArrowRight", "ArrowLeft", "Check", "X", "RefreshCw",
  "HelpCircle", "Sparkles", "Bot", "Hammer", "Search", "Zap", "BookOpen", "ArrowUpCircle", "Award",
  "Star", "Wrench", "AlertTriangle", "Cpu", "Heart", "Coins", "Crown", "Swords", "Minus", "Moon",
  "Sun", "ExternalLink", "Edit3", "Printer", "Loader2", "UserPlus", "Navigation",
];

describe("lucide-react glyph icons", () => {
  test("exports exactly the icons the screens use, each a component named Icon", async () => {
    const [icons] = await importFresh("lucide-react");
    assert.deepEqual(Object.keys(icons).sort(), [...ICON_NAMES].sort());
    for (const name of ICON_NAMES) assert.equal(icons[name].name, "Icon", name);
  });

  test("an icon renders one glyph in a span, with the caller's class, style and other props", async (t) => {
    const dom = createDom();
    t.after(() => dom.close());
    const [icons, react] = await importFresh("lucide-react", "react");
    const h = react.createElement;
    react.__mount(dom.root, h("div", null,
      h(icons.Dices, { className: "w-4 h-4", size: 16, style: { color: "red" }, title: "Roll" }),
      h(icons.X, null, "ignored child")));

    const [dice, close] = dom.root.firstChild.children;
    assert.equal(dice.tagName, "SPAN");
    assert.equal(dice.textContent, "\u2684");
    assert.equal(dice.getAttribute("class"), "lucide-icon w-4 h-4");
    assert.equal(dice.getAttribute("aria-hidden"), "true");
    assert.deepEqual([dice.getAttribute("size"), dice.getAttribute("title")], ["16", "Roll"]);
    assert.deepEqual(
      [dice.style.display, dice.style.alignItems, dice.style.justifyContent, dice.style.fontStyle, dice.style.lineHeight, dice.style.color],
      ["inline-flex", "center", "center", "normal", "1", "red"],
    );
    assert.equal(close.textContent, "\u00D7");
  });
});

describe("canvas export stubs", () => {
  const cases = [
    ["html-to-image toPng", "html-to-image", (module) => module.toPng],
    ["html2canvas-pro default", "html2canvas-pro", (module) => module.default],
  ];
  for (const [name, specifier, pick] of cases) {
    test(`${name} always rejects`, async () => {
      const [module] = await importFresh(specifier);
      await assert.rejects(pick(module)({}), { message: "Offline canvas export helper unavailable" });
    });
  }
});
