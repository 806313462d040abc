import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { monkRestFocus } from "../../../../web/src/rules/skills/monk.js";
import { makeCharacter } from "../../fixtures/characters.js";

const hero = (extra = {}) => makeCharacter({ race: "Elf", ...extra });

function skill(name, tags, extra = {}) {
  return { id: `${name.toLowerCase().replace(/\W+/g, "_")}_1`, name, typeTags: tags, exhausted: false, ...extra };
}

describe("monkRestFocus", () => {
  const cases = [
    // name, focus, skills, conditions, maxFocus, n, expected
    ["Righteous respite and Awareness at Focus 1 on a short rest", 1, ["Righteous respite", "Awareness"], [], undefined, 1, 3],
    ["the same, capped by a lower maximum Focus", 1, ["Righteous respite", "Awareness"], [], 2, 1, 2],
    ["Righteous respite on a long rest at Focus 0", 0, ["Righteous respite"], [], undefined, 2, 2],
    ["Righteous respite does nothing at Focus 2", 2, ["Righteous respite"], [], undefined, 2, 2],
    ["Cursed blocks Righteous respite, not Awareness", 1, ["Righteous respite", "Awareness"], ["Cursed"], undefined, 1, 2],
    ["no rest skills: Focus unchanged", 3, [], [], undefined, 2, 3],
    ["Awareness at the maximum stays there", 6, ["Awareness"], [], undefined, 1, 6],
  ];
  for (const [name, focus, names, conditions, maxFocus, n, expected] of cases) {
    test(name, () => {
      const character = hero({ focus, maxFocus, activeConditions: conditions, skills: names.map((s) => skill(s, ["Passive"])) });
      assert.equal(monkRestFocus(character, n), expected);
    });
  }
});

import {
  applyMonkExhaust, monkActionList, monkDismissButton, monkDragonChoice, monkDragonRoll, monkFocusEffect,
  monkIronDefenseControl, monkVibratingRoll,
} from "../../../../web/src/components/LevelUpModal.js";
import { monkSkillUnavailable } from "../../../../web/src/rules/skills/monk.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { withDialogs } from "../../helpers/dialogs.js";
import { strictFaces } from "../../helpers/dice.js";

const monk = (extra = {}) =>
  hero({ classLevels: { Monk: 3 }, totalLevel: 3, attributes: { STR: 2, DEX: 3, CON: 3, INT: 2, WIS: 3, CHA: 2 }, ...extra });
const exhaustedNames = (c) => c.skills.filter((s) => s.exhausted).map((s) => s.name).sort();

describe("applyMonkExhaust", () => {
  const transfer = skill("Life transfer", ["Rest"], { className: "Monk" });

  test("Life transfer: the answer decides HP, Dying, CON and the message", () => {
    const cases = [
      // answer, currentHp, CON, expected currentHp (null = refused), conditions, message
      ["4", 4, 3, 0, ["Dying"], "Transfer 4 HP. Heal the target manually."],
      ["5", 4, 3, null, [], "Enter a whole number between 0 and 4."],
      [" 2 ", 4, 3, 2, [], "Transfer 2 HP. Heal the target manually."],
      ["1.5", 4, 3, null, [], "Enter a whole number between 0 and 4."],
      ["0", -2, 3, -2, [], "Transfer 0 HP. Heal the target manually."],
      ["1", -2, 3, null, [], "Enter a whole number between 0 and 0."],
      ["revive", 4, 1, null, [], "Requires CON 2 or higher to revive."],
      [undefined, 4, 3, null, [], undefined],
    ];
    for (const [answer, currentHp, CON, hp, conditions, message] of cases) {
      const before = monk({ currentHp, maxHp: 12, attributes: { ...monk().attributes, CON }, skills: [transfer] });
      const { result, alerts, prompts } = withDialogs({ prompts: [answer] }, () => applyMonkExhaust(before, transfer));
      assert.deepEqual(prompts[0].slice(1), ["Life transfer: HP to transfer (up to current HP), or REVIVE to lose 1 CON.", "1"]);
      assert.deepEqual(alerts, message ? [message] : [], `answer ${answer}`);
      if (hp === null) {
        assert.equal(result, null, `answer ${answer}`);
        continue;
      }
      assert.equal(result.currentHp, hp, `answer ${answer}`);
      assert.deepEqual(result.activeConditions, conditions);
      assert.deepEqual(exhaustedNames(result), ["Life transfer"]);
    }
  });

  test("REVIVE costs 1 CON, lowers the maximum HP and caps HP at it", () => {
    const before = monk({ currentHp: 12, maxHp: 12, skills: [transfer] });
    const { result, alerts } = withDialogs({ prompts: ["  Revive "] }, () => applyMonkExhaust(before, transfer));
    assert.equal(result.attributes.CON, 2);
    assert.equal(result.maxHp, 10);
    assert.equal(result.currentHp, 10);
    assert.deepEqual(alerts, ["Permanently lose 1 CON. The target returns to life with 1 HP."]);
  });

  test("Meditation recharges a Monk skill or gains Focus, not under Cursed", () => {
    const meditation = skill("Meditation", ["Rest"], { className: "Monk" });
    const spent = [
      skill("Iron body", ["Rest"], { origin: "Class", exhausted: true }),
      skill("Immunity surge", ["Rest"], { origin: "Specialization", exhausted: true }),
      skill("Whirling counter", ["Focus", "Rest"], { origin: "Specialization", exhausted: true }),
      skill("Backstab", ["Rest"], { className: "Rogue", exhausted: true }),
    ];
    const cases = [
      // specialization, conditions, answers, focus (null = refused), exhausted afterwards, told
      [undefined, [], ["2"], 4, ["Backstab", "Immunity surge", "Iron body", "Meditation", "Whirling counter"], []],
      [undefined, ["Cursed"], ["2"], 2, ["Backstab", "Immunity surge", "Iron body", "Meditation", "Whirling counter"], []],
      ["Doshi", [], ["1", "2"], 2, ["Backstab", "Iron body", "Meditation", "Whirling counter"], []],
      ["Soulblade", [], ["1", "2"], 2, ["Backstab", "Immunity surge", "Meditation", "Iron body"].sort(), []],
      ["Doshi", [], ["1", "9"], null, null, ["Invalid skill selection."]],
      ["Doshi", [], ["3"], null, null, ["Invalid choice."]],
    ];
    for (const [specialization, conditions, answers, focus, exhausted, alerts] of cases) {
      const before = monk({ specialization, activeConditions: conditions, focus: 2, skills: [meditation, ...spent] });
      const run = withDialogs({ prompts: answers }, () => applyMonkExhaust(before, meditation));
      assert.deepEqual(run.alerts, alerts, `${specialization} ${answers}`);
      assert.equal(run.prompts[0][1], "Meditation:\n1. Recharge one exhausted Monk skill\n2. Gain 2 Focus");
      if (focus === null) {
        assert.equal(run.result, null);
        continue;
      }
      assert.equal(run.result.focus, focus);
      assert.deepEqual(exhaustedNames(run.result), exhausted.sort(), `${specialization} ${answers}`);
    }
  });

  test("Meditation offers only Monk skills, by number, and says when there are none", () => {
    const meditation = skill("Meditation", ["Rest"], { className: "Monk" });
    const before = monk({
      specialization: "Exarch",
      skills: [
        meditation,
        skill("True resurrection", ["Passive", "Rest"], { origin: "Specialization", exhausted: true }),
        skill("Iron body", ["Rest"], { className: "Monk", exhausted: true }),
      ],
    });
    const run = withDialogs({ prompts: ["1", "1"] }, () => applyMonkExhaust(before, meditation));
    assert.equal(run.prompts[1][1], "Choose a Monk skill to recharge:\n1. Iron body");
    const none = withDialogs({ prompts: ["1"] }, () => applyMonkExhaust(monk({ skills: [meditation] }), meditation));
    assert.equal(none.result, null);
    assert.deepEqual(none.alerts, ["No eligible exhausted Monk skills to recharge."]);
  });

  test("Iron body, Immunity surge, Mind over body and Vibrating palm", () => {
    const cases = [
      // skill, members, expected members, conditions, told
      ["Iron body", { activeConditions: ["Iron body"] }, { ironBodyDefense: 5 }, ["Iron body"], []],
      ["Immunity surge", {}, {}, ["Immunity surge"], []],
      ["Mind over body", { currentHp: 0, focus: 5, activeConditions: ["Dying"] },
        { focus: 6, unwaveringActive: true, unwaveringProtectionSource: "Mind over body" }, ["Mind over body"], []],
      ["Mind over body", { currentHp: 1 }, null, null, ["Mind over body can only be used at 0 HP or less."]],
      ["Vibrating palm", {}, {}, [], []],
    ];
    for (const [name, members, expected, conditions, told] of cases) {
      const used = skill(name, ["Rest"], { className: "Monk" });
      const run = withDialogs({ strict: true }, () => applyMonkExhaust(monk({ skills: [used], ...members }), used));
      assert.deepEqual(run.alerts, told, name);
      if (expected === null) {
        assert.equal(run.result, null);
        continue;
      }
      for (const [key, value] of Object.entries(expected)) assert.equal(run.result[key], value, `${name} ${key}`);
      assert.deepEqual(run.result.activeConditions, conditions, name);
      assert.deepEqual(exhaustedNames(run.result), [name]);
    }
    assert.equal(applyMonkExhaust(monk(), skill("Backstab", ["Rest"])), undefined);
  });
});

describe("Monk damage rolls", () => {
  test("Dragon wave's damage type: Silver at cost 1, else the player's pick", () => {
    assert.equal(withDialogs({ strict: true }, () => monkDragonChoice(1)).result, "Silver");
    const cases = [["4", "Silver/Fire", []], ["6", null, ["Invalid damage type."]], ["x", null, ["Invalid damage type."]], [null, null, []]];
    for (const [answer, expected, alerts] of cases) {
      const run = withDialogs({ prompts: [answer] }, () => monkDragonChoice(3));
      assert.equal(run.result, expected);
      assert.deepEqual(run.alerts, alerts);
    }
  });

  test("Dragon wave: cost 1 adds no dice, a higher cost adds cost − 1 dice and a critical pushes", () => {
    const cases = [
      // cost, faces, critical, damage, details tail
      [1, [], false, 7, " · 7 damage (4 roll + 3 WIS)."],
      [3, [2, 5], true, 14, " · 14 damage (4 roll + 3 WIS + 2 + 5); Critical: push target 4 spaces."],
    ];
    for (const [cost, dice, isCritical, damage, tail] of cases) {
      const result = { total: 4, roll1: 4, isSuccess: true, isCritical, details: "Hit.", dragonElement: cost > 1 ? "Silver/Cold" : undefined };
      const rolls = [];
      withRandomSource(strictFaces(...dice, 1), () => monkDragonRoll({ name: "Dragon wave" }, result, cost, { WIS: 3 }, (r) => rolls.push(r), 1000));
      assert.equal(result.details, "Hit." + tail);
      assert.equal(rolls.length, 1);
      assert.equal(rolls[0].id, "dragon_damage_1000");
      assert.equal(rolls[0].total, damage);
      assert.equal(rolls[0].roll1, dice[0] ?? 4);
      assert.equal(rolls[0].label, `Dragon wave — ${cost > 1 ? "Silver/Cold" : "Silver"} damage`);
    }
    const rolls = [];
    monkDragonRoll({ name: "Dragon wave" }, { total: 2, isSuccess: false }, 3, { WIS: 3 }, (r) => rolls.push(r));
    monkDragonRoll({ name: "Wind slash" }, { total: 5, isSuccess: true }, 3, { WIS: 3 }, (r) => rolls.push(r));
    assert.deepEqual(rolls, []);
  });

  test("Vibrating palm after 3 days: 4d6 + 4 × Monk level, True damage", () => {
    const rolls = [];
    let opened = 0;
    let sounds = 0;
    withRandomSource(strictFaces(1, 2, 3, 4, 1), () =>
      monkVibratingRoll(monk(), { kind: "vibrating", label: "3 days", cost: 0, days: 3 }, (r) => rolls.push(r), () => opened++, () => sounds++, 7),
    );
    assert.equal(rolls[0].total, 22);
    assert.equal(rolls[0].id, "vibrating_7");
    assert.equal(rolls[0].label, "Vibrating palm — 3 days — True damage");
    assert.equal(rolls[0].details, "1 + 2 + 3 + 4 + 4 × Monk level 3 = 22 True damage.");
    assert.deepEqual([opened, sounds], [1, 1]);
  });
});

describe("the Monk's skill menu and Focus conditions", () => {
  test("monkActionList", () => {
    const actions = [
      { kind: "attack", label: "Attack", cost: 0 },
      { kind: "recharge", label: "Recharge", cost: 2 },
      { kind: "test", label: "Critical effect", cost: 1 },
    ];
    const vibrating = ["6 seconds", "1 day", "2 days", "3 days"];
    const cases = [
      [{ name: "Strike barrage" }, ["Recharge"]],
      [{ name: "Whirlwhind blade kicks" }, ["Recharge"]],
      [{ name: "Pressure points" }, ["Attack", "Recharge"]],
      [{ name: "Vibrating palm", exhausted: true }, ["Attack", "Recharge", "Critical effect", ...vibrating]],
      [{ name: "Vibrating palm", exhausted: false }, ["Attack", "Recharge", "Critical effect"]],
      [{ name: "Sweep kick" }, ["Attack", "Recharge", "Critical effect"]],
    ];
    for (const [entry, labels] of cases) assert.deepEqual(monkActionList(entry, actions).map((a) => a.label), labels, entry.name);
    const added = monkActionList({ name: "Vibrating palm", exhausted: true }, []);
    assert.deepEqual(added.map((a) => [a.kind, a.cost, a.days]), [0, 1, 2, 3].map((d) => ["vibrating", 0, d]));
  });

  test("monkFocusEffect pays the cost and sets one condition", () => {
    const cases = [
      // skill, action label, cost, focus afterwards (from 4), conditions before, conditions after
      ["Elemental aura", "Fire", 2, 2, ["Elemental aura: Cold", "Blessed"], ["Blessed", "Elemental aura: Fire"]],
      ["Third eye", "Use", 1, 3, [], ["Truesight"]],
      ["Voice of the heart", "Use", 1, 3, ["Telepathic"], ["Telepathic"]],
    ];
    for (const [name, label, cost, focus, before, after] of cases) {
      const next = monkFocusEffect(monk({ focus: 4, activeConditions: before }), { name }, { label }, cost);
      assert.equal(next.focus, focus, name);
      assert.deepEqual(next.activeConditions, after, name);
    }
    assert.equal(monkFocusEffect(monk(), { name: "Iron body" }, {}, 1), null);
    const short = withDialogs({}, () => monkFocusEffect(monk({ focus: 1 }), { name: "Elemental aura" }, { label: "Acid" }, 2));
    assert.deepEqual([short.result, short.alerts], [null, ["Not enough Focus."]]);
  });

  test("the unarmed style breaks with armour or a weapon, not with a gadget under Harmonious crafts", () => {
    const palm = { id: "monk_vibrating_palm", name: "Vibrating palm" };
    const armour = { id: "eq1", name: "Chain shirt", category: "Armor", defenseValue: 2 };
    const gadget = { id: "eq2", name: "Brass vambrace", category: "Gadget", defenseValue: 1, isGadget: true, gadgetId: "g1" };
    const gadgets = [{ id: "g1", name: "Brass vambrace", isWorn: true }];
    const crafts = skill("Harmonious crafts", ["Passive"]);
    const cases = [
      [{}, false],
      [{ equippedItems: [armour] }, true],
      [{ equippedItems: [gadget], gadgets }, true],
      [{ equippedItems: [gadget], gadgets, skills: [crafts] }, false],
      [{ attacks: [{ id: "a1", name: "Spear", weaponCategory: "one-handed-melee" }], mainHandAttackId: "a1" }, true],
    ];
    for (const [members, broken] of cases) assert.equal(monkSkillUnavailable(monk(members), palm), broken, JSON.stringify(members));
    assert.equal(monkSkillUnavailable(monk({ equippedItems: [armour] }), { name: "Meditation", description: "Still your mind." }), false);
  });
});

describe("dismissing a Monk's conditions", () => {
  // A stand-in for the renderer's element factory: the element as a plain record.
  const h = (type, props, ...children) => ({ type, props, children });

  test("the × of each condition", () => {
    const cases = [
      // condition, members, expected members
      ["Iron body", { ironBodyDefense: 5 }, { ironBodyDefense: 0 }],
      ["Mind over body", { currentHp: 0, unwaveringActive: true }, { unwaveringActive: false }],
      ["Immunity surge", {}, {}],
      ["Telepathic", {}, {}],
      ["Elemental aura: Fire", {}, {}],
    ];
    for (const [condition, members, expected] of cases) {
      let saved = null;
      const character = monk({ activeConditions: [condition, "Blessed"], ...members });
      const button = monkDismissButton(h, condition, character, (next) => (saved = next));
      assert.equal(button.props.title, `Dismiss ${condition}`);
      assert.deepEqual(button.children, ["×"]);
      button.props.onClick();
      const conditions = condition === "Mind over body" ? ["Blessed", "Dying"] : ["Blessed"];
      assert.deepEqual(saved.activeConditions, conditions, condition);
      for (const [key, value] of Object.entries(expected)) assert.equal(saved[key], value, `${condition} ${key}`);
    }
    assert.equal(monkDismissButton(h, "Blessed", monk(), () => {}), null);
  });

  test("the Iron body line beside Defense", () => {
    assert.equal(monkIronDefenseControl(h, monk(), () => {}, 0), null);
    let saved = null;
    const line = monkIronDefenseControl(h, monk({ ironBodyDefense: 5, activeConditions: ["Iron body"] }), (n) => (saved = n), 5);
    const button = line.children[1];
    assert.equal(button.props.title, "Dismiss Iron body");
    button.props.onClick();
    assert.deepEqual([saved.ironBodyDefense, saved.activeConditions], [0, []]);
  });
});
