import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { handleExhaustSkill } from "../../../../web/src/rules/skills/exhaustSkill.js";
import { canSkillExhaust } from "../../../../web/src/rules/sheet/skills.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";
import { withDialogs } from "../../helpers/dialogs.js";

const dice = (...faces) => {
  const queue = [...faces];
  return () => (queue.shift() - 1) / 6 + 0.01;
};

const skill = (name, className, extra = {}) => ({
  id: `s_${name.toLowerCase().replace(/\W+/g, "_")}`,
  name,
  className,
  typeTags: ["Rest", "Spell"],
  exhausted: false,
  ...extra,
});

// Uses the first skill of the record with the boxes scripted, and records everything the handler
// hands back: saves, roll entries, the roller, the dice sound, summons and tea batches.
function use(members, { prompts = [], confirms = [], faces = [], attrs = { CHA: 2, WIS: 3 }, skillId } = {}) {
  const character = makeCharacter({ currentHp: 5, maxHp: 10, focus: 2, ...members });
  const seen = { saved: [], rolls: [], events: [] };
  const options = {
    onAddRoll: (entry) => {
      seen.rolls.push(entry);
      seen.events.push("roll");
    },
    onOpenDiceRoller: () => seen.events.push("roller"),
    onUpdateCharacter: (next) => {
      seen.saved.push(next);
      seen.events.push("save");
    },
    effectiveAttrs: attrs,
    handleSummonEvenfall: (type, id) => seen.events.push(`summon ${type} ${id}`),
    canSkillExhaust,
    onHerbalTeaBrewed: (creatorId, batch) => seen.events.push(["tea", creatorId, batch]),
    playSound: () => seen.events.push("sound"),
  };
  const run = withDialogs({ prompts, confirms }, () =>
    withRandomSource(dice(...faces), () => handleExhaustSkill(character, skillId ?? character.skills[0].id, options)),
  );
  return { ...seen, alerts: run.alerts, asked: run.calls.map(([, message]) => message), next: seen.saved[0] };
}

const marks = (character) => Object.fromEntries(character.skills.map((s) => [s.name, s.exhausted]));

describe("the rules that stop without saving", () => {
  const cases = [
    // name, members, dialogs, alerts
    ["Versatile with nothing to recharge", { skills: [skill("Versatile", "Rogue"), skill("Dodge", "Fighter", { exhausted: true })] }, {},
      ["No exhausted Rogue skills to recharge."]],
    ["Versatile with an unlisted answer", { skills: [skill("Versatile", "Rogue"), skill("Hide", "Rogue", { exhausted: true })] },
      { prompts: ["2"] }, ["Invalid skill selection."]],
    ["Concentrate with another answer", { skills: [skill("Concentrate", "Wizard")] }, { prompts: ["3"] }, []],
    ["Concentrate cancelled", { skills: [skill("Concentrate", "Wizard")] }, { prompts: [null] }, []],
    ["Concentrate 1 with nothing to recharge, declined", { skills: [skill("Concentrate", "Wizard")] }, { prompts: ["1"], confirms: [false] },
      ["No other Wizard skill is exhausted."]],
    ["Concentrate 1 with an unlisted pick", { skills: [skill("Concentrate", "Wizard"), skill("Haste", "Wizard", { exhausted: true })] },
      { prompts: ["1", "x"] }, ["Invalid skill selection."]],
    ["Immunity to damage with an unlisted answer", { skills: [skill("Immunity to damage", "Cleric")] }, { prompts: ["7"] }, ["Invalid choice."]],
    ["Recollection with an unlisted answer", { skills: [skill("Recollection", "Cleric")] }, { prompts: ["3"] }, ["Invalid choice."]],
    ["Recollection 1 with one Cleric skill exhausted",
      { skills: [skill("Recollection", "Cleric"), skill("Bless", "Cleric", { exhausted: true }), skill("Hide", "Rogue", { exhausted: true })] },
      { prompts: ["1"] }, ["Not enough eligible exhausted skills."]],
    ["Recollection cancelled at the second pick",
      { skills: [skill("Recollection", "Cleric"), skill("Bless", "Cleric", { exhausted: true }), skill("Hope", "Cleric", { exhausted: true })] },
      { prompts: ["1", "1", null] }, []],
    ["Regrowth at 0 Focus", { focus: 0, skills: [skill("Regrowth", "Cleric")] }, {}, ["Not enough Focus."]],
    ["Regrowth at an unlisted target", { skills: [skill("Regrowth", "Cleric")] }, { prompts: ["3"] }, ["Invalid target."]],
    ["a Passive skill", { skills: [skill("Keen eye", "Rogue", { typeTags: ["Passive"] })] }, {}, []],
    ["an exhausted Regrowth is never flipped", { focus: 0, skills: [skill("Regrowth", "Cleric", { exhausted: true })] }, {}, ["Not enough Focus."]],
  ];
  for (const [name, members, dialogs, alerts] of cases) {
    test(name, () => {
      const seen = use(members, dialogs);
      assert.deepEqual(seen.saved, []);
      assert.deepEqual(seen.rolls, []);
      assert.deepEqual(seen.alerts, alerts);
    });
  }
});

describe("recharging other skills", () => {
  const cases = [
    // name, skills, dialogs, expected marks, focus after
    ["Versatile recharges the picked Rogue skill, not another class's",
      [skill("Versatile", "Rogue"), skill("Dodge", "Fighter", { exhausted: true }), skill("Hide", "Rogue", { exhausted: true })],
      { prompts: ["1"] }, { Versatile: true, Dodge: true, Hide: false }, 2],
    ["Concentrate 2: two Focus, nothing recharged",
      [skill("Concentrate", "Wizard"), skill("Haste", "Wizard", { exhausted: true })], { prompts: [" 2 "] },
      { Concentrate: true, Haste: true }, 4],
    ["Concentrate 1: one Focus and the picked Wizard skill",
      [skill("Concentrate", "Wizard"), skill("Haste", "Wizard", { exhausted: true }), skill("Blink", "Wizard", { exhausted: true })],
      { prompts: ["1", "2"] }, { Concentrate: true, Haste: true, Blink: false }, 3],
    ["Concentrate 1 with nothing to recharge, continued",
      [skill("Concentrate", "Wizard"), skill("Hide", "Rogue", { exhausted: true })], { prompts: ["1"], confirms: [true] },
      { Concentrate: true, Hide: true }, 3],
    ["Recollection 1: two Cleric skills, one Focus",
      [skill("Recollection", "Cleric"), skill("Bless", "Cleric", { exhausted: true }), skill("Hide", "Rogue", { exhausted: true }),
        skill("Hope", "Cleric", { exhausted: true })],
      { prompts: ["1", "2", "1"] }, { Recollection: true, Bless: false, Hide: true, Hope: false }, 3],
    ["Recollection 2: one skill of any class",
      [skill("Recollection", "Cleric"), skill("Bless", "Cleric", { exhausted: true }), skill("Hide", "Rogue", { exhausted: true })],
      { prompts: ["2", "2"] }, { Recollection: true, Bless: true, Hide: false }, 3],
  ];
  for (const [name, skills, dialogs, expected, focus] of cases) {
    test(name, () => {
      const seen = use({ skills }, dialogs);
      assert.equal(seen.saved.length, 1);
      assert.deepEqual(marks(seen.next), expected);
      assert.equal(seen.next.focus, focus);
      assert.deepEqual(seen.alerts, name.includes("continued") ? ["No other Wizard skill is exhausted."] : []);
    });
  }

  test("the pick questions name the choices, and a second pick leaves out the first", () => {
    const skills = [skill("Recollection", "Cleric"), skill("Bless", "Cleric", { exhausted: true }), skill("Hope", "Cleric", { exhausted: true })];
    const seen = use({ skills }, { prompts: ["1", "1", "1"] });
    assert.deepEqual(seen.asked, [
      "Recollection: 1. Recharge two exhausted Cleric skills\n2. Recharge one exhausted skill from any class",
      "Choose exhausted skill 1 of 2:\n1. Bless\n2. Hope",
      "Choose exhausted skill 2 of 2:\n1. Hope",
    ]);
    assert.deepEqual(marks(seen.next), { Recollection: true, Bless: false, Hope: false });
  });

  test("Focus gains stop at the maximum, and Cursed blocks Recollection's and Hope's", () => {
    const cases = [
      // skill, members, answers, focus after
      ["Concentrate", { focus: 5 }, [" 2"], 6],
      ["Concentrate", { focus: 3, maxFocus: 4 }, ["2"], 4],
      ["Hope", { focus: 6 }, [], 6],
      ["Hope", { focus: 2, activeConditions: ["Cursed"] }, [], 2],
      ["Recollection", { focus: 2, activeConditions: ["Cursed"] }, ["2", "1"], 2],
    ];
    for (const [name, members, prompts, focus] of cases) {
      const className = name === "Concentrate" ? "Wizard" : "Cleric";
      const seen = use({ ...members, skills: [skill(name, className), skill("Hide", "Rogue", { exhausted: true })] }, { prompts, confirms: [true] });
      assert.equal(seen.next.focus, focus, `${name} ${JSON.stringify(members)}`);
    }
  });
});

describe("Wordsmith", () => {
  const cases = [
    // name, members, face, hp after, focus after
    ["heals the roll plus the Diplomatic level, Focus capped at 6", { currentHp: 2, focus: 5 }, 4, 8, 6],
    ["never above the maximum HP", { currentHp: 9, focus: 1 }, 6, 10, 3],
    ["Focus goes up to 6 even past a lower maximum", { currentHp: 2, focus: 2, maxFocus: 3 }, 1, 5, 4],
    ["Focus already above 6 is not lowered", { currentHp: 2, focus: 7, maxFocus: 8 }, 1, 5, 7],
  ];
  for (const [name, members, face, hp, focus] of cases) {
    test(name, () => {
      const seen = use(
        { ...members, classLevels: classLevels({ Diplomatic: 2 }), skills: [skill("Wordsmith", "Diplomatic")] },
        { faces: [face] },
      );
      assert.equal(seen.next.currentHp, hp);
      assert.equal(seen.next.focus, focus);
      assert.equal(seen.next.skills[0].exhausted, true);
      assert.deepEqual(seen.events, ["sound", "save", "roll"]);
      const [entry] = seen.rolls;
      assert.match(entry.id, /^wordsmith_\d+$/);
      assert.equal(entry.label, "Wordsmith (1d6 + Diplomatic level)");
      assert.equal(entry.total, face + 2);
      assert.equal(entry.details, `Recovered ${face + 2} HP (${face} + Diplomatic level 2) and 2 Focus.`);
    });
  }
});

describe("skills that mark, make or add", () => {
  test("Poison: ready gives the Rogue level in doses, exhausted comes back ready with none", () => {
    const cases = [
      // exhausted before, rogue level, exhausted after, doses
      [false, 3, true, 3],
      [true, 3, false, 0],
      [false, 0, true, 0],
    ];
    for (const [exhausted, Rogue, after, doses] of cases) {
      const seen = use({
        classLevels: classLevels({ Rogue }),
        skills: [skill("Poison", "Rogue", { exhausted, typeTags: ["Rest"], poisonDosesRemaining: 1 })],
      });
      assert.equal(seen.next.skills[0].exhausted, after);
      assert.equal(seen.next.skills[0].poisonDosesRemaining, doses);
    }
  });

  test("conditions: each added once, and the question-led ones only on a yes", () => {
    const cases = [
      // skill, class, members, dialogs, conditions after
      ["Invisibility", "Wizard", { activeConditions: ["Invisible"] }, {}, ["Invisible"]],
      ["Haste", "Wizard", {}, { confirms: [true] }, ["Hasted"]],
      ["Haste", "Wizard", {}, { confirms: [false] }, []],
      ["Bless", "Cleric", { classLevels: classLevels({ Cleric: 3 }) }, { confirms: [true] }, ["Blessed"]],
      ["Bless", "Cleric", {}, { confirms: [false] }, []],
      ["Water walk", "Cleric", { activeConditions: ["Water walk"] }, {}, ["Water walk"]],
      ["Immunity to damage", "Cleric", {}, { prompts: ["4"] }, ["Immune to Fire"]],
      ["Immunity to damage", "Cleric", {}, { prompts: ["6"] }, []],
      ["Regrowth", "Cleric", {}, { prompts: ["1"] }, ["Regenerating"]],
      ["Regrowth", "Cleric", {}, { prompts: ["2"] }, []],
    ];
    for (const [name, className, members, dialogs, conditions] of cases) {
      const seen = use({ ...members, skills: [skill(name, className)] }, dialogs);
      const label = `${name} ${JSON.stringify(dialogs)}`;
      assert.deepEqual(seen.next.activeConditions, conditions, label);
      assert.equal(seen.next.skills[0].exhausted, name !== "Regrowth", label);
    }
  });

  test("the questions of Bless, Haste and Immunity to damage", () => {
    const asked = (name, className, members = {}) => use({ ...members, skills: [skill(name, className)] }, { prompts: ["1"] }).asked;
    assert.deepEqual(asked("Bless", "Cleric", { classLevels: classLevels({ Cleric: 4 }) }), ["Are you included in the 4 targets?"]);
    assert.deepEqual(asked("Bless", "Cleric", { classLevels: undefined }), ["Are you included in the 0 targets?"]);
    assert.deepEqual(asked("Haste", "Wizard"), ["Is this character among the targets of Haste?"]);
    assert.deepEqual(asked("Immunity to damage", "Cleric"), [
      "Choose elemental immunity:\n1. Acid\n2. Cold\n3. Chaos\n4. Fire\n5. Lightning\n6. Use on an ally",
    ]);
    assert.deepEqual(asked("Regrowth", "Cleric"), ["Regrowth target:\n1. Self\n2. Ally"]);
  });

  test("Regrowth costs 1 Focus and is used again while exhausted", () => {
    const seen = use({ focus: 3, skills: [skill("Regrowth", "Cleric", { exhausted: true })] }, { prompts: ["1"] });
    assert.equal(seen.next.focus, 2);
    assert.equal(seen.next.skills[0].exhausted, false);
  });

  test("Holy armor sets its Defense; Elixir makes one Wizard's Elixir per maker", () => {
    assert.equal(use({ skills: [skill("Holy armor", "Cleric")] }).next.holyArmorDefense, 4);
    const old = { id: "wizard_elixir_char_1", name: "Wizard's Elixir", elixirCreatorId: "char_1", elixirBatch: 1, quantity: 1 };
    const gift = { id: "e2", name: "Wizard's Elixir", elixirCreatorId: "char_9", quantity: 1 };
    const { next } = use({ inventory: [old, gift], skills: [skill("Elixir", "Wizard")] });
    assert.deepEqual(next.inventory.map((item) => item.elixirCreatorId), ["char_9", "char_1"]);
    const elixir = next.inventory[1];
    assert.equal(elixir.id, "wizard_elixir_char_1");
    assert.ok(elixir.elixirBatch > 1);
    assert.deepEqual(elixir.treasureData, {
      name: "Wizard's Elixir",
      itemType: "Gear",
      baseType: "Elixir",
      effects: [],
      elixirCreatorId: "char_1",
      elixirBatch: elixir.elixirBatch,
    });
    assert.equal(next.skills[0].exhausted, true);
  });

  test("Herbal tea replaces the brewer's earlier tea and reports the batch after the save", () => {
    const oldTea = { id: "herbal_tea_char_1_1", name: "Herbal tea", herbalTeaCreatorId: "char_1", quantity: 1 };
    const seen = use({ inventory: [oldTea], skills: [skill("Herbal tea", "Cleric")] }, { attrs: { WIS: 4 } });
    const [tea] = seen.next.inventory;
    assert.equal(seen.next.inventory.length, 1);
    assert.match(tea.id, /^herbal_tea_char_1_\d+$/);
    assert.deepEqual(
      { ...tea, id: undefined },
      {
        id: undefined,
        name: "Herbal tea",
        quantity: 1,
        category: "Gear",
        notes: "Drink: heals 1d6 + creator WIS HP and recovers 1 Focus.",
        herbalTeaCreatorId: "char_1",
        herbalTeaWis: 4,
        treasureData: {
          name: "Herbal tea",
          itemType: "Consumable",
          baseType: "Herbal tea",
          effects: [],
          herbalTeaCreatorId: "char_1",
          herbalTeaWis: 4,
          herbalTeaBatch: tea.treasureData.herbalTeaBatch,
        },
      },
    );
    assert.deepEqual(seen.events, ["save", ["tea", "char_1", tea.treasureData.herbalTeaBatch]]);
  });

  test("Swarm rolls with the sound, saves, then logs and opens the roller", () => {
    const seen = use({ skills: [skill("Swarm", "Cleric")] }, { faces: [5] });
    assert.deepEqual(seen.events, ["sound", "save", "roll", "roller"]);
    assert.equal(seen.next.skills[0].exhausted, true);
    const [entry] = seen.rolls;
    assert.match(entry.id, /^swarm_\d+$/);
    assert.deepEqual([entry.label, entry.roll1, entry.details], ["Swarm (True damage)", 5, "5 True damage to the target."]);
  });
});

describe("the order of the rules", () => {
  test("a Warlock skill is handled by its own rule; Mortal coil opens the roller after the save", () => {
    const seen = use({ skills: [skill("Mortal coil", "Warlock")] }, { faces: [3] });
    assert.deepEqual(seen.events, ["save", "roll", "roller"]);
    assert.equal(seen.next.currentHp, 9);
  });

  test("a cancelled Warlock skill saves nothing and does not fall through", () => {
    const seen = use({ skills: [skill("Soulstone", "Warlock")] }, { prompts: [null] });
    assert.deepEqual(seen.events, []);
  });

  test("summoning hands the servant's type to the sheet and saves nothing itself", () => {
    const seen = use({ skills: [skill("Summon Evenfall Voidlord", "Warlock", { id: "sv" })] });
    assert.deepEqual(seen.events, ["summon voidlord sv"]);
    assert.deepEqual(use({ skills: [skill("Summon Evenfall Imp", "Warlock", { id: "si", exhausted: true })] }).events, ["save"],
      "an exhausted summoning skill is only flipped back");
  });

  test("everything else flips its mark when its tags allow", () => {
    const cases = [
      // name, skill, exhausted after (undefined: not saved)
      ["a ready Rest skill", skill("Darkness", "Warlock"), true],
      ["an exhausted Warlock skill", skill("Masochism", "Warlock", { exhausted: true }), false],
      ["Versatile of another class", skill("Versatile", "Fighter"), true],
      ["a Focus skill", skill("Firebolt", "Warlock", { typeTags: ["Focus", "Spell"] }), undefined],
    ];
    for (const [name, entry, after] of cases) {
      const seen = use({ skills: [entry] });
      assert.equal(seen.next?.skills[0].exhausted, after, name);
    }
  });

  test("an unknown skill id does nothing", () => {
    assert.deepEqual(use({ skills: [skill("Darkness", "Warlock")] }, { skillId: "nope" }).events, []);
  });
});
