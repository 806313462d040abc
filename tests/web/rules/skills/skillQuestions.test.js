// The questions a skill's use asks the player: the rule lists the choices in its answer, the
// runner asks through core/ask.js and calls the rule again with the reply. Each is asked here as
// the runner asks it, with the player answering, cancelling and giving a wrong answer.
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { performSkillAction } from "../../../../web/src/rules/skills/actions/perform.js";
import { specialExhaustToggle } from "../../../../web/src/rules/skills/exhaustToggle.js";
import { exhaustSkillUse } from "../../../../web/src/rules/skills/exhaustSkill.js";
import { answerAsked } from "../../../../web/src/rules/core/ask.js";
import { makeCharacter } from "../../fixtures/characters.js";
import { withDialogs } from "../../helpers/dialogs.js";

const entry = (name, members = {}) => ({ id: `id_${name}`, name, typeTags: ["Rest"], origin: "Class", description: "", exhausted: false, ...members });
const skillOf = (character, name) => character.skills.find((s) => s.name === name);

const imp = { id: "evenfall_servant_imp", name: "Evenfall Imp", baseName: "Evenfall Imp", isEvenfall: true, currentHp: 3, maxHp: 6 };
const hound = { id: "evenfall_servant_hound", name: "Evenfall Hound", baseName: "Evenfall Hound", isEvenfall: true, currentHp: 5, maxHp: 8 };

// Each use, as the sheet's runner calls it: the menu action or the exhaust box of `name`.
const menu = (name, action) => (character, answers) => performSkillAction(character, skillOf(character, name), action, "normal", { answers });
const box = (name) => (character, answers) => specialExhaustToggle(character, skillOf(character, name), 1000, answers)
  ?? exhaustSkillUse(character, skillOf(character, name), { answers });
const wizard = (name, members = {}) => entry(name, { className: "Wizard", ...members });
const cleric = (name, members = {}) => entry(name, { className: "Cleric", ...members });

const USES = {
  gadgetSacrifice: {
    character: makeCharacter({ gadgets: [{ id: "g1", name: "Spark gauntlet" }, { id: "g2", name: "Bulwark" }], skills: [entry("Gadget sacrifice", { typeTags: ["Passive"] })] }),
    run: menu("Gadget sacrifice", { kind: "use", label: "Use", cost: 0 }),
    question: "Which gadget do you want to sacrifice?\n1. Spark gauntlet\n2. Bulwark",
  },
  army: {
    character: makeCharacter({ totalLevel: 4, focus: 3, skills: [entry("Army of one")] }),
    run: menu("Army of one", { kind: "use", label: "Elemental clones", cost: 3, cloneDamage: "Elemental" }),
    question: "Choose the elemental damage type:\n1. Acid\n2. Cold\n3. Chaos\n4. Fire\n5. Lightning",
  },
  dragonWave: {
    character: makeCharacter({ focus: 3, skills: [entry("Dragon wave", { typeTags: ["Focus"] })] }),
    run: menu("Dragon wave", { kind: "test", label: "Mixed Silver + 1d6", attribute: "WIS", cost: 2 }),
    question: "Dragon wave: choose mixed Silver damage type:\n1. Silver/Acid\n2. Silver/Cold\n3. Silver/Chaos\n4. Silver/Fire\n5. Silver/Lightning",
  },
  bloodFunnel: {
    character: makeCharacter({ followers: [imp, hound], skills: [entry("Blood funnel", { typeTags: ["Focus"] })] }),
    run: menu("Blood funnel", { kind: "test", label: "Test", attribute: "CHA", cost: 1 }),
    question: "Choose an active Evenfall follower:\n1. Evenfall Imp (3/6 HP)\n2. Evenfall Hound (5/8 HP)",
  },
  indomitable: {
    character: makeCharacter({ activeConditions: ["Frightened", "Shocked"], skills: [entry("Indomitable")] }),
    run: box("Indomitable"),
    question: "Choose a Condition to end:\n1. Frightened\n2. Shocked",
  },
  meditation: {
    character: makeCharacter({ focus: 1, skills: [entry("Meditation", { className: "Monk" }), entry("Iron body", { className: "Monk", exhausted: true })] }),
    run: box("Meditation"),
    question: "Meditation:\n1. Recharge one exhausted Monk skill\n2. Gain 2 Focus",
  },
  versatile: {
    character: makeCharacter({ skills: [entry("Versatile", { className: "Rogue" }), entry("Hide", { className: "Rogue", exhausted: true })] }),
    run: box("Versatile"),
    question: "Choose an exhausted Rogue skill to recharge:\n1. Hide",
  },
  concentrate: {
    character: makeCharacter({ focus: 1, skills: [wizard("Concentrate"), wizard("Haste", { exhausted: true })] }),
    run: box("Concentrate"),
    question: "Concentrate: enter 1 to recover 1 Focus and recharge an exhausted Wizard skill, or 2 to recover 2 Focus.",
  },
  haste: {
    character: makeCharacter({ skills: [wizard("Haste")] }),
    run: box("Haste"),
    question: "Is this character among the targets of Haste?",
  },
  secondCalling: {
    character: makeCharacter({ skills: [entry("Second calling", { origin: "Specialization" }), entry("Summon Evenfall Imp", { exhausted: true })] }),
    run: box("Second calling"),
    question: "Choose an exhausted Summon Evenfall skill to recharge:\n1. Summon Evenfall Imp",
  },
  arcaneBattery: {
    character: makeCharacter({
      gadgets: [{ id: "g1", name: "Spark gauntlet", isWorn: true, deployed: true, functionIds: ["arcane_battery"] }],
      skills: [
        entry("Arcane battery", { typeTags: ["Passive"], origin: "Specialization" }),
        { ...entry("Arcane battery"), id: "fn_battery", isGadgetFunction: true, gadgetId: "g1", functionId: "arcane_battery" },
        wizard("Fireball", { exhausted: true }),
      ],
    }),
    run: (character, answers) => performSkillAction(character, character.skills[1], { kind: "use", label: "Use", cost: 0 }, "normal", { answers }),
    question: "Choose an exhausted Wizard skill to recharge:\n1. Fireball",
  },
  bloodLink: {
    character: makeCharacter({ followers: [imp, hound], skills: [entry("Blood link")] }),
    run: box("Blood link"),
    question: "Choose an active Evenfall follower:\n1. Evenfall Imp (3/6 HP)\n2. Evenfall Hound (5/8 HP)",
  },
  soulstone: {
    character: makeCharacter({ name: "Morwen", skills: [entry("Soulstone")] }),
    run: box("Soulstone"),
    question: "Who is the recipient? (enter name)",
  },
  sacrifice: {
    character: makeCharacter({ focus: 2, followers: [hound], skills: [entry("Sacrifice", { typeTags: ["Focus"] })] }),
    run: menu("Sacrifice", { kind: "use", label: "Use", cost: 1 }),
    question: "Which Evenfall follower do you sacrifice? (ACTIVE marked)\n1. Evenfall Imp\n2. Evenfall Hound — ACTIVE\n3. Evenfall Succubus\n4. Evenfall Voidlord\n5. Evenfall Nightmare",
  },
  bloodTap: {
    character: makeCharacter({ currentHp: 8, maxHp: 10, skills: [entry("Blood tap"), entry("Firebolt", { exhausted: true })] }),
    run: menu("Blood tap", { kind: "use", label: "Use", cost: 0 }),
    question: "Choose an exhausted skill to recharge:\n1. Firebolt",
  },
  bless: {
    character: makeCharacter({ classLevels: { Cleric: 2 }, skills: [cleric("Bless")] }),
    run: box("Bless"),
    question: "Are you included in the 2 targets?",
  },
  immunity: {
    character: makeCharacter({ skills: [cleric("Immunity to damage")] }),
    run: box("Immunity to damage"),
    question: "Choose elemental immunity:\n1. Acid\n2. Cold\n3. Chaos\n4. Fire\n5. Lightning\n6. Use on an ally",
  },
  recollection: {
    character: makeCharacter({ focus: 1, skills: [cleric("Recollection"), cleric("Smite", { exhausted: true }), cleric("Hope", { exhausted: true })] }),
    run: box("Recollection"),
    question: "Recollection: 1. Recharge two exhausted Cleric skills\n2. Recharge one exhausted skill from any class",
  },
  regrowth: {
    character: makeCharacter({ focus: 2, skills: [cleric("Regrowth", { typeTags: ["Focus"] })] }),
    // Its menu's "Use" is its exhaust box.
    run: box("Regrowth"),
    question: "Regrowth target:\n1. Self\n2. Ally",
  },
  gadgetRecharge: {
    character: makeCharacter({
      gadgets: [{ id: "g1", name: "Bulwark" }],
      skills: [entry("Recharge"), { ...entry("Smoke puff"), isGadgetFunction: true, gadgetId: "g1", functionId: "smoke_puff", exhausted: true }],
    }),
    run: box("Recharge"),
    question: "Choose a gadget function to recharge:\n1. Smoke puff (Bulwark)",
  },
};

function asked(use, dialogs) {
  const { result, calls, alerts } = withDialogs(dialogs, () => answerAsked((answers) => use.run(use.character, answers)));
  return { result, calls, told: [...alerts, ...(result?.messages ?? [])] };
}

describe("a skill's questions, asked through the runner", () => {
  test("each use lists its question in its answer and asks nothing itself; the runner asks it", () => {
    for (const [name, use] of Object.entries(USES)) {
      const { result, calls } = withDialogs({ strict: true }, () => use.run(use.character, []));
      assert.deepEqual(calls, [], name);
      assert.ok(result?.question, name);
      const shown = asked(use, {}).calls[0];
      assert.equal(shown[1], use.question, name);
    }
  });

  const cases = [
    // use, what the player types (prompts) and confirms, what comes of it, what they are told
    ["gadgetSacrifice", { prompts: ["2"], confirms: [true] }, (c) => c.gadgets.map((g) => g.name), ["Spark gauntlet"], ["Bulwark was destroyed, preventing damage and effects from the incoming attack."]],
    ["gadgetSacrifice", { prompts: ["2"], confirms: [false] }, null, null, []],
    ["gadgetSacrifice", { prompts: [null] }, null, null, []],
    ["gadgetSacrifice", { prompts: ["3"] }, null, null, ["Invalid gadget selection."]],
    ["army", { prompts: ["5"] }, (c) => c.armyOfOne, { remaining: 4, summoned: 4, damageType: "Lightning" }, []],
    ["army", { prompts: [null] }, null, null, []],
    ["army", { prompts: ["0"] }, null, null, ["Invalid elemental damage type."]],
    ["dragonWave", { prompts: ["3"] }, "request", { kind: "test", attribute: "WIS", mode: "normal", cost: 2, option: "Mixed Silver + 1d6", dragonElement: "Silver/Chaos" }, []],
    ["dragonWave", { prompts: [null] }, null, null, []],
    ["dragonWave", { prompts: ["fire"] }, null, null, ["Invalid damage type."]],
    ["bloodFunnel", { prompts: ["2"] }, "request", { kind: "test", attribute: "CHA", mode: "normal", cost: 1, followerId: "evenfall_servant_hound" }, []],
    ["bloodFunnel", { prompts: [null] }, null, null, []],
    ["bloodFunnel", { prompts: ["7"] }, null, null, ["Invalid follower selection."]],
    ["indomitable", { prompts: ["2"] }, (c) => [c.activeConditions, c.skills[0].exhausted], [["Frightened"], true], []],
    ["indomitable", { prompts: [null] }, null, null, []],
    ["indomitable", { prompts: ["3"] }, null, null, ["Invalid Condition selection."]],
    ["meditation", { prompts: ["1", "1"] }, (c) => c.skills.map((s) => s.exhausted), [true, false], []],
    ["meditation", { prompts: ["2"] }, (c) => c.focus, 3, []],
    ["meditation", { prompts: ["1", null] }, null, null, []],
    ["meditation", { prompts: ["3"] }, null, null, ["Invalid choice."]],
    ["meditation", { prompts: ["1", "2"] }, null, null, ["Invalid skill selection."]],
    ["versatile", { prompts: ["1"] }, (c) => c.skills.map((s) => s.exhausted), [true, false], []],
    ["versatile", { prompts: [null] }, null, null, []],
    ["versatile", { prompts: ["2"] }, null, null, ["Invalid skill selection."]],
    ["concentrate", { prompts: ["1", "1"] }, (c) => [c.focus, c.skills.map((s) => s.exhausted)], [2, [true, false]], []],
    ["concentrate", { prompts: ["2"] }, (c) => [c.focus, c.skills.map((s) => s.exhausted)], [3, [true, true]], []],
    ["concentrate", { prompts: [null] }, null, null, []],
    ["concentrate", { prompts: ["1", "5"] }, null, null, ["Invalid skill selection."]],
    ["haste", { confirms: [true] }, (c) => [c.activeConditions, c.skills[0].exhausted], [["Hasted"], true], []],
    ["haste", { confirms: [false] }, (c) => [c.activeConditions, c.skills[0].exhausted], [[], true], []],
    ["secondCalling", { prompts: ["1"] }, (c) => c.skills.map((s) => s.exhausted), [true, false], []],
    ["secondCalling", { prompts: [null] }, null, null, []],
    ["secondCalling", { prompts: ["2"] }, null, null, ["Invalid skill selection."]],
    ["arcaneBattery", { prompts: ["1"] }, (c) => c.skills.map((s) => s.exhausted), [false, true, false], []],
    ["arcaneBattery", { prompts: [null] }, null, null, []],
    ["arcaneBattery", { prompts: ["9"] }, null, null, ["Invalid Wizard skill selection."]],
    ["bloodLink", { prompts: ["2"] }, (c) => c.warlockEffects.map((e) => e.followerId), ["evenfall_servant_hound"], []],
    ["bloodLink", { prompts: [null] }, null, null, []],
    ["bloodLink", { prompts: ["3"] }, null, null, ["Invalid follower selection."]],
    ["soulstone", { prompts: ["  Brannoc "] }, (c) => c.inventory.map((i) => i.name), ["Soulstone (Brannoc)"], []],
    ["soulstone", { prompts: [null] }, null, null, []],
    ["soulstone", { prompts: ["   "] }, null, null, ["A recipient name is required."]],
    ["sacrifice", { prompts: ["2"] }, (c) => [c.focus, c.followers.length, c.warlockEffects[0].kind], [1, 0, "Evenfall Hound"], []],
    ["sacrifice", { prompts: [null] }, null, null, []],
    ["sacrifice", { prompts: ["1"] }, null, null, ["Only an active Evenfall follower can be sacrificed."]],
    ["sacrifice", { prompts: ["6"] }, null, null, ["Invalid follower selection."]],
    ["bloodTap", { prompts: ["1"] }, (c) => c.skills.map((s) => s.exhausted), [true, false], []],
    ["bloodTap", { prompts: [null] }, null, null, []],
    ["bloodTap", { prompts: ["2"] }, null, null, ["Invalid skill selection."]],
    ["bless", { confirms: [true] }, (c) => [c.activeConditions, c.skills[0].exhausted], [["Blessed"], true], []],
    ["bless", { confirms: [false] }, (c) => [c.activeConditions, c.skills[0].exhausted], [[], true], []],
    ["immunity", { prompts: ["4"] }, (c) => c.activeConditions, ["Immune to Fire"], []],
    ["immunity", { prompts: ["6"] }, (c) => [c.activeConditions, c.skills[0].exhausted], [[], true], []],
    ["immunity", { prompts: [null] }, null, null, []],
    ["immunity", { prompts: ["7"] }, null, null, ["Invalid choice."]],
    ["recollection", { prompts: ["1", "2", "1"] }, (c) => [c.focus, c.skills.map((s) => s.exhausted)], [2, [true, false, false]], []],
    ["recollection", { prompts: ["1", "1", null] }, null, null, []],
    ["recollection", { prompts: ["3"] }, null, null, ["Invalid choice."]],
    ["recollection", { prompts: ["1", "3"] }, null, null, ["Invalid skill selection."]],
    ["regrowth", { prompts: ["1"] }, (c) => [c.focus, c.activeConditions, c.skills[0].exhausted], [1, ["Regenerating"], false], []],
    ["regrowth", { prompts: [null] }, null, null, []],
    ["regrowth", { prompts: ["3"] }, null, null, ["Invalid target."]],
    ["gadgetRecharge", { prompts: ["1"] }, (c) => c.skills.map((s) => s.exhausted), [true, false], []],
    ["gadgetRecharge", { prompts: [null] }, null, null, []],
    ["gadgetRecharge", { prompts: ["2"] }, null, null, ["Invalid gadget function selection."]],
  ];
  for (const [name, dialogs, read, expected, told] of cases) {
    test(`${name}: ${JSON.stringify(dialogs)}`, () => {
      const out = asked(USES[name], dialogs);
      if (read === "request") assert.deepEqual(out.result.request, expected);
      else if (read) assert.deepEqual(read(out.result.character), expected);
      else assert.equal(out.result?.character, undefined, "a cancelled or wrong answer changes nothing");
      assert.deepEqual(out.told, told);
    });
  }

  test("Concentrate with no other Wizard skill says so before it asks whether to go on", () => {
    const alone = { ...USES.concentrate, character: makeCharacter({ focus: 1, skills: [wizard("Concentrate")] }) };
    const declined = asked(alone, { prompts: ["1"], confirms: [false] });
    assert.deepEqual(declined.calls.slice(1), [["alert", "No other Wizard skill is exhausted."], ["confirm", "Continue and recover 1 Focus without recharging a skill?"]]);
    assert.equal(declined.result, null);
    assert.equal(asked(alone, { prompts: ["1"], confirms: [true] }).result.character.focus, 2);
  });

  test("with one Evenfall follower Blood funnel asks nothing; with none it says so", () => {
    const one = { ...USES.bloodFunnel, character: { ...USES.bloodFunnel.character, followers: [imp] } };
    assert.equal(withDialogs({ strict: true }, () => one.run(one.character, [])).result.request.followerId, imp.id);
    const none = { ...USES.bloodFunnel, character: { ...USES.bloodFunnel.character, followers: [] } };
    assert.deepEqual(asked(none, {}).told, ["No active Evenfall follower."]);
  });
});
