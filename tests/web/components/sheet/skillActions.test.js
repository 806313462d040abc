// The skill menus on the mounted sheet: opened and left by keyboard, disabled actions with their
// reason, Army of one's clone counter and the gadget counters, and the exhaust box going through
// the skill rules.
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { importFresh } from "../../support/modules.mjs";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";
import { faces } from "../../helpers/dice.js";
import { mountSheet } from "../../helpers/sheetPage.js";
import { buildGadget } from "../../../../web/src/rules/gadgets/gadgetModel.js";
import { applyDerivedStats } from "../../../../web/src/rules/character/pipeline.js";

const skill = (id, name, typeTags, description, extra = {}) => ({ id, name, className: "Fighter", typeTags, description, origin: "Class", exhausted: false, ...extra });

const setup = (t, character, dialogs = {}) => mountSheet(t, character, { dialogs });

const warrior = (members = {}) => makeCharacter({
  classLevels: classLevels({ Fighter: 3 }),
  totalLevel: 3,
  currentHp: 2,
  maxHp: 12,
  focus: 3,
  skills: [
    skill("war_tales_1", "War tales", ["Rest"], "Tell a tale of your battles and make a CHA test. On a success you recover 1 Focus, or 2 Focus on a critical."),
    skill("grinding_1", "Grinding teeth", ["Rest"], "Grit your teeth and fight through the pain: you recover 1d6 + your Fighter level HP."),
    skill("army_1", "Army of one", ["Rest"], "Split into a crowd of yourself."),
  ],
  ...members,
});

describe("skill menus on the sheet", () => {
  test("the menu opens on its first action, the arrows move, Escape closes it back onto its button", async (t) => {
    const { $, click, key, dom } = await setup(t, warrior());
    const opener = $('button[title="Actions of War tales"]');
    opener.focus();
    await click(opener);
    assert.equal(opener.getAttribute("aria-expanded"), "true");
    const active = () => dom.window.document.activeElement;
    assert.equal(active().getAttribute("aria-label"), "Test: Disadvantage");
    await key("ArrowDown");
    assert.equal(active().getAttribute("aria-label"), "Test: Normal");
    await key("Escape");
    assert.equal($('[data-dialog="skill-actions-war_tales_1"]'), null);
    assert.equal(active(), $('button[title="Actions of War tales"]'));
  });

  test("two tests of one name are told apart by their attribute", async (t) => {
    const monk = warrior({ skills: [skill("sun_1", "Sun and moon", ["Passive"], "A secondary strike, rolled with STR or DEX.", { className: "Monk" })] });
    const { $, click, log } = await setup(t, monk);
    await click($('button[title="Actions of Sun and moon"]'));
    const groups = [...$('[data-dialog="skill-actions-sun_1"]').querySelectorAll('[role="group"]')].map((g) => g.getAttribute("aria-label"));
    assert.deepEqual(groups, ["Secondary (STR)", "Secondary (DEX)"]);
    await click($('[aria-label="Secondary (DEX): Normal"]'));
    assert.equal(log.triggers.at(-1)?.attribute ?? log.triggers.at(-1)?.attributeTested, "DEX");
  });

  test("a dialog opened from a menu takes the focus each time and gives it back to the menu's button", async (t) => {
    const druid = warrior({ specialization: "Druid", skills: [{ id: "wild_1", name: "Wild shape", typeTags: ["Focus"], focusCost: 1, origin: "Specialization", exhausted: false }] });
    const { $, click, key, dom } = await setup(t, druid);
    const active = () => dom.window.document.activeElement;
    for (const time of ["first", "second"]) {
      const opener = $('button[title="Actions of Wild shape"]');
      opener.focus();
      await click(opener);
      await click(active());
      assert.ok($('[data-dialog="wild-shape"]')?.contains(active()), `${time} time: the dialog holds the focus`);
      await key("Escape");
      // The dialog's leaving is seen by a mutation observer, which happy-dom runs later.
      await dom.window.happyDOM.waitUntilComplete();
      assert.equal($('[data-dialog="wild-shape"]'), null);
      assert.equal(active(), $('button[title="Actions of Wild shape"]'), `${time} time: the focus is back on the button`);
    }
  });

  test("an exhausted skill's test is disabled and says why", async (t) => {
    const tired = warrior();
    tired.skills[0] = { ...tired.skills[0], exhausted: true };
    const { $, click } = await setup(t, tired);
    await click($('button[title="Actions of War tales"]'));
    const normal = $('[aria-label="Test: Normal"]');
    assert.deepEqual([normal.disabled, normal.getAttribute("title")], [true, "This skill is exhausted."]);
  });

  test("Army of one shows its clones, and − takes one away", async (t) => {
    const { $, click, log } = await setup(t, warrior({ armyOfOne: { remaining: 3, summoned: 3, damageType: "Silver" } }));
    assert.match($("[data-clones]").textContent, /^Clones left: 3 \(Silver damage\)/);
    await click($('button[aria-label="Remove one clone"]'));
    assert.equal(log.updates.at(-1).armyOfOne.remaining, 2);
    assert.match($("[data-clones]").textContent, /^Clones left: 2/);
  });

  test("a clone option summons one clone per level for its Focus", async (t) => {
    const { $, click, log } = await setup(t, warrior());
    await click($('button[title="Actions of Army of one"]'));
    await click($('li[data-action="Silver clones"] button'));
    const saved = log.updates.at(-1);
    assert.deepEqual([saved.armyOfOne, saved.focus], [{ remaining: 3, summoned: 3, damageType: "Silver" }, 1]);
    assert.match($("[data-clones]").textContent, /^Clones left: 3/);
  });

  test("the exhaust box of Grinding teeth heals and logs its roll", async (t) => {
    const { $, click, log, withDice } = await setup(t, warrior());
    await withDice([4], () => click($('input[name="exhausted-grinding_1"]')));
    const saved = log.updates.at(-1);
    assert.deepEqual([saved.currentHp, saved.skills[1].exhausted], [9, true]);
    assert.equal(log.rolls[0].label, "Grinding teeth (1d6 + Fighter level)");
  });

  test("the exhaust box is named for what ticking it does, and its use is in the menu too", async (t) => {
    const { $, click, log, withDice } = await setup(t, warrior());
    const box = $('input[name="exhausted-grinding_1"]');
    const named = "Use Grinding teeth: recover 1d6 + Fighter level HP";
    assert.deepEqual([box.getAttribute("aria-label"), box.closest("label").getAttribute("title")], [named, named]);
    await click($('button[title="Actions of Grinding teeth"]'));
    await withDice([4], () => click($('li[data-action="Use (recover 1d6 + Fighter level HP)"] button')));
    const saved = log.updates.at(-1);
    assert.deepEqual([saved.currentHp, saved.skills[1].exhausted, log.rolls[0].label], [9, true, "Grinding teeth (1d6 + Fighter level)"]);
    assert.equal($('input[name="exhausted-grinding_1"]').getAttribute("aria-label"), "Mark Grinding teeth ready");
  });

  test("in Wild shape the exhaust box is refused like the menus", async (t) => {
    const { $, click, log, calls } = await setup(t, warrior({ wildShape: { isActive: true } }));
    const before = log.updates.length;
    await click($('input[name="exhausted-grinding_1"]'));
    assert.deepEqual([log.updates.length - before, log.rolls.length], [0, 0]);
    assert.deepEqual(calls.filter(([kind]) => kind === "alert").map(([, text]) => text), ["Skills cannot be used while in Wild shape."]);
  });

  test("a brewed Poison shows its doses, and each use of one lowers the count", async (t) => {
    const rogue = warrior({ skills: [skill("poison_1", "Poison", ["Rest"], "Brew a batch of poison.", { className: "Rogue", exhausted: true, poisonDosesRemaining: 2 })] });
    const { $, click, log } = await setup(t, rogue);
    assert.equal($('[data-doses]').textContent, "2 doses left");
    const useDose = async () => {
      await click($('button[title="Actions of Poison"]'));
      await click($('li[data-action="Use a Poison dose"] button'));
    };
    await useDose();
    assert.equal(log.updates.at(-1).skills[0].poisonDosesRemaining, 1);
    assert.equal($('[data-doses]').textContent, "1 dose left");
    await useDose();
    await click($('button[title="Actions of Poison"]'));
    const spent = $('li[data-action="Use a Poison dose"] button');
    assert.deepEqual([$('[data-doses]').textContent, spent.disabled, spent.getAttribute("title")], ["0 doses left", true, "No Poison doses are left."]);
  });

  test("a racial test request is rolled as a skill test: Focus paid, the entry logged", async () => {
    const [{ skillActionHandlers }, { sheetRunner }, dice] = await importFresh(
      "src/components/sheet/skillActionRunner.js", "src/components/sheet/sheetRunner.js", "src/rules/core/dice.js");
    const elf = makeCharacter({ focus: 2, skills: [{ id: "race_charming", name: "Charming presence", origin: "Race", typeTags: ["Passive"], description: "" }] });
    const routed = [];
    const saved = [];
    const rolls = [];
    const runner = sheetRunner({
      character: elf, onAddRoll: (e) => rolls.push(e), onTriggerExternalRoll: (r) => routed.push(r), onUpdateCharacter: (next) => saved.push(next),
    });
    const handlers = skillActionHandlers({ character: elf, effective: elf.attributes, runner, sameCharacterNow: () => elf });
    handlers.rollRacialTest(elf.skills[0], { attribute: "CHA", mode: "advantage", cost: 1, label: "Charming presence" });
    assert.deepEqual([routed[0].label, routed[0].attribute, routed[0].mode], ["Charming presence", "CHA", "advantage"]);
    dice.withRandomSource(faces(2), () => routed[0].action());
    assert.deepEqual([rolls[0].label, rolls[0].isSuccess, saved[0].focus], ["Charming presence", true, 1]);
  });

  test("a gadget's running counts show under its functions' skills, and their buttons lower them", async (t) => {
    const known = [["tinker_mine", "Mine Functions"], ["tinker_optical", "Optical Functions"], ["tinker_anti_annoyance", "Anti-annoyance Functions"]]
      .map(([id, name]) => ({ id, name, className: "Tinker", typeTags: ["Passive"], origin: "Class", exhausted: false }));
    const bare = makeCharacter({ totalLevel: 3, classLevels: classLevels({ Tinker: 3 }), skills: known, gadgets: [], evenfallRosterMigrated: true });
    const built = buildGadget(bare, { name: "Bulwark", functionIds: ["explosive_mine", "mist_image", "repellent_field"] }, 1000);
    assert.equal(built.problem, undefined);
    const character = applyDerivedStats(built.character);
    character.gadgets = character.gadgets.map((g) => ({ ...g, counters: { explosive_mine: 1, mist_image: 3, repellent_field: 1 } }));
    const rowOf = (functionId) => character.skills.find((s) => s.functionId === functionId);
    const { $, click, log, withDice } = await setup(t, character);
    const counter = (functionId) => $(`li[data-skill-id="${rowOf(functionId).id}"] [data-gadget-control="${functionId}"]`);
    const cases = [
      // function, text shown, button, count after the click
      ["mist_image", "Mist image: 3 images left", "Mist image: one fewer", 2],
      ["repellent_field", "Repellent field: 1 round left", "Repellent field: one fewer", undefined],
    ];
    for (const [functionId, text, button, after] of cases) {
      assert.ok(counter(functionId)?.textContent.startsWith(text), functionId);
      await click(counter(functionId).querySelector(`button[aria-label="${button}"]`));
      assert.equal(log.updates.at(-1).gadgets[0].counters[functionId], after, functionId);
    }
    assert.equal(counter("repellent_field"), null, "a count run out leaves the row");
    assert.match(counter("mist_image").textContent, /^Mist image: 2 images left/);

    assert.ok(counter("explosive_mine").textContent.startsWith("Explosive mine: 1 mine planted"));
    await withDice([5], () => click($('button[aria-label="Explode mine"]')));
    assert.deepEqual([log.rolls.at(-1).damageTotal, log.updates.at(-1).gadgets[0].counters.explosive_mine], [5, undefined]);
    assert.equal(counter("explosive_mine"), null);
  });
});
