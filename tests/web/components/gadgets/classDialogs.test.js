import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { createDom, installDomGlobals } from "../../support/dom.mjs";
import { importFresh } from "../../support/modules.mjs";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";
import { flush, mountSheet } from "../../helpers/sheetPage.js";

// The sheet under a stand-in root that runs every update through the real pipeline.
async function setup(t, character) {
  const sheet = await mountSheet(t, character, { derive: true });
  const check = async (text) => {
    const label = [...sheet.dom.root.querySelectorAll("label")].find((l) => l.textContent.includes(text));
    assert.ok(label, text);
    await sheet.click(label.querySelector("input"));
  };
  return { ...sheet, check };
}

const tinker = (level) => makeCharacter({
  classLevels: classLevels({ Tinker: level }),
  totalLevel: level,
  skills: [
    { id: "tinker_gadgeteer", name: "Gadgeteer", className: "Tinker", typeTags: ["Passive"], origin: "Class", exhausted: false },
    { id: "tinker_defensive", name: "Defensive Functions", className: "Tinker", typeTags: ["Passive"], origin: "Class", exhausted: false },
  ],
  gadgets: [],
});

describe("class dialogs on the sheet", () => {
  test("only a Tinker has the Gadgets and Mechling buttons", async (t) => {
    for (const [character, shown] of [[tinker(1), true], [makeCharacter({ classLevels: classLevels({ Fighter: 1 }) }), false]]) {
      const { button } = await setup(t, character);
      assert.deepEqual([Boolean(button("Gadgets")), Boolean(button("Mechling"))], [shown, shown]);
    }
  });

  test("a design over the limit is refused with its reason and builds nothing; one that fits is built", async (t) => {
    const { dom, button, click, check, log } = await setup(t, tinker(1));
    await click(button("Gadgets"));
    const before = log.updates.length;
    await click(button("Build new gadget"));
    const name = dom.root.querySelector('[data-dialog="gadgets"] input:not([type])');
    name.value = "Bulwark";
    name.dispatchEvent(new dom.window.Event("input", { bubbles: true }));
    name.dispatchEvent(new dom.window.Event("change", { bubbles: true }));
    await flush();
    await check("Folding shield (complexity 2)");
    await check("Reinforced plating (complexity 2)");
    await check("Luminescence (complexity 1)");
    await click(button("Build gadget"));
    assert.equal(dom.root.querySelector('[role="alert"]').textContent, "Complexity 5 is over your limit of 4.");
    assert.equal(log.updates.length, before);
    await check("Luminescence (complexity 1)");
    await click(button("Build gadget"));
    assert.deepEqual(log.updates.at(-1).gadgets.map((g) => [g.name, g.totalComplexity, g.deployable, g.deployed]), [["Bulwark", 4, true, false]]);
    assert.ok(dom.root.querySelector('li[data-gadget="Bulwark"]'), "the workshop lists it");
  });

  test("at the gadget limit \"Build new gadget\" is disabled and says why before anything is chosen", async (t) => {
    const lamp = { id: "gadget_1", name: "Lamp", functionIds: ["luminescence"], isWorn: true };
    for (const [level, gadgets, reason] of [
      [1, [], null],
      [1, [lamp], "At Tinker level 1 you can keep 1 gadget; dismantle one first."],
      [2, [lamp], null],
    ]) {
      const { button, click } = await setup(t, { ...tinker(level), gadgets });
      await click(button("Gadgets"));
      const build = button("Build new gadget");
      assert.equal(build.disabled, reason !== null, `level ${level}, ${gadgets.length} gadget(s)`);
      assert.equal(build.getAttribute("title"), reason);
    }
  });

  test("Revert (Movement) in the active effects ends the wild shape", async (t) => {
    const druid = makeCharacter({ wildShape: { isActive: true, formId: "bear", formName: "Bear", features: ["defense"], effectTexts: ["Bear form: STR +1"] } });
    const { dom, button, click, log } = await setup(t, druid);
    assert.match(dom.root.textContent, /Wild shape: Bear/);
    await click(button("Revert (Movement)"));
    assert.equal(log.updates.at(-1).wildShape, null);
    assert.doesNotMatch(dom.root.textContent, /Wild shape: Bear/);
  });

  test("the fleshgrafter's table: at most two grafts, an implant replaces the old one", async (t) => {
    const dom = createDom();
    const restore = installDomGlobals(dom.window);
    t.after(async () => {
      restore();
      await dom.close();
    });
    const [react, { ClassDialogs }, lazy] = await importFresh("react", "src/components/sheet/ClassDialogs.js", "src/components/shared/lazyScreen.js");
    await lazy.loadAllScreens();
    const saved = [];
    const mount = (kind, character) => {
      react.__mount(dom.root, react.createElement(ClassDialogs, { kind, character, onUpdate: (next) => saved.push(next), onClose: () => {} }));
      return flush();
    };
    const inputOf = (text) => [...dom.root.querySelectorAll("label")].find((l) => l.textContent.includes(text)).querySelector("input");
    const click = async (element) => {
      element.dispatchEvent(new dom.window.MouseEvent("click", { bubbles: true }));
      await flush();
    };
    const button = (text) => [...dom.root.querySelectorAll("button")].find((b) => b.textContent === text);

    await mount("battleSurgery", makeCharacter({ battleSurgeryUpgrades: ["chitin_plates"] }));
    await click(inputOf("Bone blades"));
    assert.equal(inputOf("Acid gland").disabled, true, "a third graft cannot be chosen");
    await click(button("Graft servants"));
    assert.deepEqual(saved.at(-1).battleSurgeryUpgrades, ["chitin_plates", "bone_blades"]);

    await mount("fleshImplant", makeCharacter({ fleshImplant: { id: "ironbark_sinew", name: "Ironbark sinew", effectText: "Flesh implant (Ironbark sinew): STR +1" } }));
    await click(inputOf("Filter liver"));
    await click(button("Implant"));
    assert.equal(saved.at(-1).fleshImplant.effectText, "Flesh implant (Filter liver): advantage on CON tests against poison, and you ignore the Intoxicated Condition");
  });
});
