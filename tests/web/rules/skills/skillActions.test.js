import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { performSkillAction } from "../../../../web/src/rules/skills/actions/perform.js";
import { resolveSkillTest } from "../../../../web/src/rules/skills/skillTest.js";
import { applySkillAttack } from "../../../../web/src/rules/skills/skillAttack.js";
import { removeClone } from "../../../../web/src/rules/skills/armyOfOne.js";
import { specialExhaustToggle } from "../../../../web/src/rules/skills/exhaustToggle.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { answerAsked } from "../../../../web/src/rules/core/ask.js";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";
import { withDialogs } from "../../helpers/dialogs.js";
import { faces } from "../../helpers/dice.js";

const entry = (name, members = {}) => ({ id: `id_${name}`, name, typeTags: ["Passive"], origin: "Class", description: "", exhausted: false, ...members });
const skillOf = (character, name) => character.skills.find((s) => s.name === name);

// What the player is told: the messages shown at once and those the answer hands the sheet. The
// action's questions are asked as the sheet's runner asks them.
function act(character, skill, action, { prompts = [], confirms = [], dice = [], mode = "normal", ctx = {} } = {}) {
  const seen = withRandomSource(faces(...dice), () =>
    withDialogs({ prompts, confirms }, () => answerAsked((answers) => performSkillAction(character, skill, action, mode, { ...ctx, answers }))));
  return { ...seen, alerts: [...seen.alerts, ...(seen.result?.messages ?? [])] };
}

describe("carrying out a skill's action", () => {
  const shieldHero = () => makeCharacter({
    inventory: [{ id: "inv_shield", name: "Kite shield", quantity: 1, category: "Shield" }],
    equippedItems: [{ id: "eq_shield", inventoryItemId: "inv_shield", name: "Kite shield", category: "Shield", defenseValue: 2 }],
    offHandAttackId: "shield:eq_shield",
    defense: 2,
    skills: [entry("Shield mastery", { typeTags: ["Focus"] })],
  });

  test("a cost above the Focus is refused and changes nothing", () => {
    const character = makeCharacter({ focus: 0, skills: [entry("Life unbound", { typeTags: ["Focus"] })] });
    const { result, alerts } = act(character, character.skills[0], { kind: "use", label: "Use", cost: 1 });
    assert.equal(result, null);
    assert.deepEqual(alerts, ["Not enough Focus."]);
  });

  test("nothing is used during a wild shape, not even an exhausted Army of one", () => {
    const skills = [entry("Army of one", { typeTags: ["Rest"], exhausted: true })];
    const character = makeCharacter({ wildShape: { isActive: true }, skills });
    const { result, alerts } = act(character, skills[0], { kind: "use", label: "Normal clones", cost: 0, cloneDamage: "Normal" });
    assert.deepEqual([result, alerts], [null, ["Skills cannot be used while in Wild shape."]]);
  });

  const cases = [
    ["Life unbound adds Regenerating for its Focus", { focus: 2, skills: [entry("Life unbound")] }, "Life unbound", { kind: "use", label: "Use", cost: 1 }, {},
      (c) => assert.deepEqual([c.focus, c.activeConditions], [1, ["Regenerating"]]), []],
    ["Life unbound while Regenerating spends nothing", { activeConditions: ["Regenerating"], skills: [entry("Life unbound")] }, "Life unbound", { kind: "use", label: "Use", cost: 1 }, {},
      null, ["Regenerating is already active. Life unbound was not used and no Focus was spent."]],
    ["Shadowblend while Invisible spends nothing", { activeConditions: ["Invisible"], skills: [entry("Shadowblend")] }, "Shadowblend", { kind: "use", label: "Use", cost: 1 }, {},
      null, ["This character already has the Invisible Condition. Shadowblend was not used and no Focus was spent."]],
    ["Bloodthirsty recovers 1 HP, never above the maximum", { currentHp: 8, maxHp: 8, skills: [entry("Bloodthirsty")] }, "Bloodthirsty", { kind: "use", label: "Use (Recover 1 HP)", cost: 0 }, {},
      (c) => assert.equal(c.currentHp, 8), []],
    ["Blindfight spends Focus and explains Truesight", { skills: [entry("Blindfight")] }, "Blindfight", { kind: "use", label: "Truesight", cost: 1 }, {},
      (c) => assert.equal(c.focus, 1), ["You have the Truesight Condition for melee combat purposes until the end of your next activation."]],
    ["Confidence gains 1 Focus and is exhausted", { focus: 6, skills: [entry("Confidence", { typeTags: ["Rest"] })] }, "Confidence", { kind: "use", label: "Use", cost: 0 }, {},
      (c) => assert.deepEqual([c.focus, skillOf(c, "Confidence").exhausted], [6, true]), ["Remember to apply Advantage to your next test."]],
    ["Invoke winds on oneself adds the condition", { skills: [entry("Invoke winds")] }, "Invoke winds", { kind: "use", label: "Flying", cost: 2 }, { confirms: [true] },
      (c) => assert.deepEqual([c.focus, c.activeConditions], [0, ["Flying"]]), []],
    ["Invoke winds on another target only spends Focus", { skills: [entry("Invoke winds")] }, "Invoke winds", { kind: "use", label: "Levitating", cost: 1 }, { confirms: [false] },
      (c) => assert.deepEqual([c.focus, c.activeConditions], [1, []]), []],
    ["Resistance to damage records the element", { skills: [entry("Resistance to damage")] }, "Resistance to damage", { kind: "use", label: "Fire", cost: 1 }, {},
      (c) => assert.deepEqual([c.activeConditions, c.resistanceDamageTypes], [["Resistant to Damage"], ["Fire"]]), []],
    ["Recharge readies the skill for its cost", { skills: [entry("Magic dart", { exhausted: true })] }, "Magic dart", { kind: "recharge", label: "Recharge", cost: 1 }, {},
      (c) => assert.deepEqual([c.focus, skillOf(c, "Magic dart").exhausted], [1, false]), []],
    ["Recharge Bewilder readies the owned Bewilder", { skills: [entry("Fencer"), entry("Bewilder", { exhausted: true })] }, "Fencer", { kind: "rechargeOther", label: "Recharge Bewilder", cost: 1, target: "Bewilder" }, {},
      (c) => assert.deepEqual([c.focus, skillOf(c, "Bewilder").exhausted], [1, false]), []],
    ["Inspire with Aria of valor heals 2 HP", { currentHp: 3, skills: [entry("Inspire", { typeTags: ["Focus"] }), entry("Aria of valor")] }, "Inspire", { kind: "use", label: "Use", cost: 1 }, {},
      (c) => assert.deepEqual([c.focus, c.currentHp], [1, 5]),
      ["Remember to apply Advantage to your next offensive test (you and your allies).\nAria of valor: You and all living allies recover 2 HP."]],
    ["a plain use of a Rest skill exhausts it", { skills: [entry("Weak point", { typeTags: ["Rest"] })] }, "Weak point", { kind: "use", label: "Use", cost: 1 }, {},
      (c) => assert.deepEqual([c.focus, skillOf(c, "Weak point").exhausted], [1, true]), []],
    ["Wild shape below 1 Focus says what transforming needs", { focus: 0, skills: [entry("Wild shape", { typeTags: ["Focus"], focusCost: 1 })] }, "Wild shape", { kind: "use", label: "Transform", cost: 1 }, {},
      null, ["You need 1 Focus to transform."]],
    ["Gadget sacrifice without gadgets", { skills: [entry("Gadget sacrifice")] }, "Gadget sacrifice", { kind: "use", label: "Use", cost: 0 }, {},
      null, ["You have no gadgets to sacrifice."]],
    ["Gadget sacrifice with a wrong number", { gadgets: [{ id: "g1", name: "Spark gauntlet" }], skills: [entry("Gadget sacrifice")] }, "Gadget sacrifice", { kind: "use", label: "Use", cost: 0 }, { prompts: ["4"] },
      null, ["Invalid gadget selection."]],
    ["Gadget sacrifice destroys the chosen gadget", { gadgets: [{ id: "g1", name: "Spark gauntlet" }], skills: [entry("Gadget sacrifice")] }, "Gadget sacrifice", { kind: "use", label: "Use", cost: 0 }, { prompts: ["1"], confirms: [true] },
      (c) => assert.deepEqual(c.gadgets, []), ["Spark gauntlet was destroyed, preventing damage and effects from the incoming attack."]],
    ["a Poison dose lowers the count by one", { skills: [entry("Poison", { exhausted: true, poisonDosesRemaining: 2 })] }, "Poison", { kind: "dose", label: "Use a Poison dose", cost: 0 }, {},
      (c) => assert.deepEqual([skillOf(c, "Poison").poisonDosesRemaining, skillOf(c, "Poison").exhausted], [1, true]), []],
    ["no Poison dose below none", { skills: [entry("Poison", { exhausted: true, poisonDosesRemaining: 0 })] }, "Poison", { kind: "dose", label: "Use a Poison dose", cost: 0 }, {},
      null, ["No Poison doses are left."]],
    ["an attack with no weapon of its kind", { attacks: [], skills: [entry("Archery")] }, "Archery", { kind: "attack", label: "Ranged attack", cost: 1, range: "ranged" }, {},
      null, ["No ranged attack available."]],
  ];
  for (const [name, members, skillName, action, answers, check, told] of cases) {
    test(name, () => {
      const character = makeCharacter(members);
      const { result, alerts } = act(character, skillOf(character, skillName), action, answers);
      if (check) check(result.character);
      else assert.equal(result?.character, undefined, "nothing to save");
      assert.deepEqual(alerts, told);
    });
  }

  test("Field dressings rolls 1d6, heals, exhausts and logs", () => {
    const character = makeCharacter({ currentHp: 2, skills: [entry("Field dressings", { typeTags: ["Rest"] })] });
    const { result } = act(character, character.skills[0], { kind: "use", label: "Use (heal 1d6 HP on yourself)", cost: 0 }, { dice: [4] });
    assert.deepEqual([result.character.currentHp, result.character.skills[0].exhausted, result.openDiceRoller], [6, true, true]);
    assert.deepEqual([result.rolls[0].label, result.rolls[0].details], ["Field dressings (1d6 HP)", "Recovered 4 HP."]);
  });

  test("a use that rolls a die opens the dice roller with it", () => {
    const logged = [];
    const cases = [
      // skill, action, HP after
      ["Field dressings", { kind: "use", label: "Use (heal 1d6 HP on yourself)", cost: 0 }, 6],
      ["Shadowsting", { kind: "use", label: "Use", cost: 1 }, 2],
      ["Blood tap", { kind: "use", label: "Use", cost: 0 }, -2],
    ];
    for (const [name, action, hp] of cases) {
      const character = makeCharacter({
        currentHp: 2, maxHp: 12, focus: 2,
        skills: [entry(name, { typeTags: ["Rest"] }), entry("Shadowbolt", { typeTags: ["Fail"], exhausted: true })],
      });
      const { result } = act(character, character.skills[0], action, { dice: [4], prompts: ["1"] });
      assert.deepEqual([result.character.currentHp, result.openDiceRoller, result.sound], [hp, true, true], name);
      logged.push(...result.rolls);
    }
    assert.equal(logged.at(-1).details, "Suffer 4 True damage; recharge Shadowbolt.");
  });

  test("sacrificing the shield takes it out of the hand, the pack and the Defense", () => {
    const character = shieldHero();
    const { result, calls } = act(character, character.skills[0], { kind: "use", label: "Sacrifice equipped Shield", cost: 0 }, { confirms: [true] });
    assert.deepEqual(calls[0], ["confirm", "Destroy the equipped shield: Kite shield?"]);
    const next = result.character;
    assert.deepEqual([next.equippedItems, next.inventory, next.offHandAttackId, next.defense], [[], [], undefined, 0]);
  });

  test("a declined shield sacrifice keeps everything", () => {
    const character = shieldHero();
    assert.equal(act(character, character.skills[0], { kind: "use", label: "Sacrifice equipped Shield", cost: 0 }).result, null);
  });

  test("Reroll Defense spends its Focus and asks for a Defense roll", () => {
    const character = shieldHero();
    const { result } = act(character, character.skills[0], { kind: "defense", label: "Reroll Defense", cost: 1 });
    assert.deepEqual([result.character.focus, result.request], [1, { kind: "defense" }]);
  });

  test("a test's request carries the option, and Dragon wave's element", () => {
    const character = makeCharacter({ focus: 3, skills: [entry("Dragon wave", { typeTags: ["Focus"] })] });
    const { result } = act(character, character.skills[0], { kind: "test", label: "Mixed Silver + 1d6", attribute: "WIS", cost: 2 }, { mode: "advantage", prompts: ["4"] });
    assert.deepEqual(result.request, { kind: "test", attribute: "WIS", mode: "advantage", cost: 2, option: "Mixed Silver + 1d6", dragonElement: "Silver/Fire" });
    const cancelled = act(character, character.skills[0], { kind: "test", label: "Mixed Silver + 1d6", attribute: "WIS", cost: 2 }, { prompts: [null] });
    assert.equal(cancelled.result, null);
  });
});

describe("Army of one", () => {
  const army = (members = {}) => makeCharacter({ totalLevel: 5, focus: 4, skills: [entry("Army of one", { typeTags: ["Rest"] })], ...members });
  const option = (cloneDamage, cost) => ({ kind: "use", label: `${cloneDamage} clones`, cost, cloneDamage });

  test("summons one clone per level, pays and exhausts", () => {
    const { result } = act(army(), army().skills[0], option("Silver", 2));
    assert.deepEqual(result.character.armyOfOne, { remaining: 5, summoned: 5, damageType: "Silver" });
    assert.deepEqual([result.character.focus, result.character.skills[0].exhausted], [2, true]);
  });

  test("Elemental clones take the element chosen", () => {
    const { result, prompts } = act(army(), army().skills[0], option("Elemental", 3), { prompts: ["4"] });
    assert.match(prompts[0][1], /^Choose the elemental damage type:\n1\. Acid\n2\. Cold\n3\. Chaos\n4\. Fire\n5\. Lightning$/);
    assert.equal(result.character.armyOfOne.damageType, "Fire");
  });

  const refusals = [
    ["exhausted", army({ skills: [entry("Army of one", { typeTags: ["Rest"], exhausted: true })] }), option("Normal", 0), {}, "Army of one is Exhausted. Recharge it before summoning clones."],
    ["short of Focus", army({ focus: 4 }), option("True", 5), {}, "You need 5 Focus to use this option."],
    ["a wrong element", army(), option("Elemental", 3), { prompts: ["9"] }, "Invalid elemental damage type."],
    ["no level", army({ totalLevel: 0, classLevels: classLevels() }), option("Normal", 0), {}, "Unable to determine the character level."],
  ];
  for (const [name, character, action, answers, message] of refusals) {
    test(`refused: ${name}`, () => {
      const { result, alerts } = act(character, character.skills[0], action, answers);
      assert.deepEqual([result?.character, alerts], [undefined, [message]]);
    });
  }

  test("the sum of class levels stands in for a missing total level", () => {
    const character = army({ totalLevel: undefined, classLevels: classLevels({ Fighter: 2, Rogue: 1 }) });
    assert.equal(act(character, character.skills[0], option("Normal", 0)).result.character.armyOfOne.remaining, 3);
  });

  test("the − button takes one clone away and stops at none", () => {
    const one = makeCharacter({ armyOfOne: { remaining: 1, summoned: 4, damageType: "True" } });
    assert.deepEqual(removeClone(one).armyOfOne, { remaining: 0, summoned: 4, damageType: "True" });
    const none = removeClone(one);
    assert.equal(removeClone(none), none);
  });

  test("the exhaust box readies it and sets the clones back to Normal damage", () => {
    const character = army({ armyOfOne: { remaining: 2, summoned: 5, damageType: "True" }, skills: [entry("Army of one", { typeTags: ["Rest"], exhausted: true })] });
    const { character: next } = specialExhaustToggle(character, character.skills[0]);
    assert.deepEqual([next.skills[0].exhausted, next.armyOfOne], [false, { remaining: 2, summoned: 5, damageType: "Normal" }]);
  });
});

describe("the exhaust box's own rules", () => {
  const servant = { id: "evenfall_servant_imp", name: "Evenfall Imp", baseName: "Evenfall Imp", isEvenfall: true };
  test("Silver claws records the active Evenfall servants and forgets them when readied", () => {
    const character = makeCharacter({ followers: [servant, { id: "dog", name: "Dog" }], skills: [entry("Silver claws", { typeTags: ["Rest"] })] });
    const spent = specialExhaustToggle(character, character.skills[0]).character;
    assert.deepEqual([spent.skills[0].exhausted, spent.silverClawsPetIds], [true, ["evenfall_servant_imp"]]);
    const ready = specialExhaustToggle(spent, spent.skills[0]).character;
    assert.deepEqual([ready.skills[0].exhausted, ready.silverClawsPetIds], [false, []]);
  });

  test("Euphoria brews a draught named for its maker", () => {
    const character = makeCharacter({ skills: [entry("Euphoria", { typeTags: ["Rest"] })] });
    const next = specialExhaustToggle(character, character.skills[0], {}, 1000).character;
    assert.deepEqual([next.inventory.map((i) => i.name), next.skills[0].exhausted], [["Euphoria draught (Valerius the Bold)"], true]);
  });

  test("Grinding teeth heals 1d6 + Fighter level, capped at the maximum", () => {
    const character = makeCharacter({ currentHp: 3, maxHp: 8, classLevels: classLevels({ Fighter: 3 }), skills: [entry("Grinding teeth", { typeTags: ["Rest"] })] });
    const out = withRandomSource(faces(4), () => specialExhaustToggle(character, character.skills[0]));
    assert.deepEqual([out.character.currentHp, out.character.skills[0].exhausted, out.rolls[0].label, out.rolls[0].total], [8, true, "Grinding teeth (1d6 + Fighter level)", 7]);
  });

  const indomitable = (conditions) => makeCharacter({ activeConditions: conditions, skills: [entry("Indomitable", { typeTags: ["Rest"] })] });
  const indomitableCases = [
    ["ends the chosen condition", ["Burning", "Frightened", "Shocked"], ["2"], ["Burning", "Frightened"], []],
    ["with no eligible condition", ["Burning"], [], null, ["No eligible active Condition to end."]],
    ["with a wrong answer", ["Shocked"], ["3"], null, ["Invalid Condition selection."]],
    ["cancelled", ["Shocked"], [null], null, []],
  ];
  for (const [name, conditions, prompts, left, told] of indomitableCases) {
    test(`Indomitable ${name}`, () => {
      const character = indomitable(conditions);
      // The rule lists the conditions; the player is asked through ask.js and the rule takes the pick.
      const { result, alerts } = withDialogs({ prompts }, () => answerAsked((answers) => specialExhaustToggle(character, character.skills[0], 0, answers)));
      if (left) assert.deepEqual([result.character.activeConditions, result.character.skills[0].exhausted], [left, true]);
      else assert.equal(result?.character, undefined);
      assert.deepEqual([...alerts, ...(result?.messages ?? [])], told);
    });
  }

  test("monk rules come before the general handler; other skills go on to it", () => {
    const character = makeCharacter({ skills: [entry("Iron body", { typeTags: ["Rest"] }), entry("Bless", { typeTags: ["Rest"] })] });
    const iron = specialExhaustToggle(character, character.skills[0]).character;
    assert.deepEqual([iron.ironBodyDefense, iron.skills[0].exhausted], [5, true]);
    assert.equal(specialExhaustToggle(character, character.skills[1]), undefined);
  });
});

describe("the skill test", () => {
  // CHA 3 throughout: a 3 is a critical, 1 and 2 successes, 4 and up failures.
  const tester = (name, members = {}, typeTags = ["Rest"]) =>
    makeCharacter({ focus: 2, attributes: { STR: 3, DEX: 3, CON: 3, INT: 3, WIS: 2, CHA: 3 }, skills: [entry(name, { typeTags })], ...members });
  const run = (character, request, dice) =>
    withRandomSource(faces(...dice), () => withDialogs({}, () => resolveSkillTest(character, character.skills[0], { attribute: "CHA", ...request })));

  const focusCases = [
    ["a critical earns 1 Focus", "Bribe", 2, 0, [3], 3],
    ["a critical at the maximum earns nothing", "Bribe", 6, 0, [3], 6],
    ["the cost is paid first", "Gossip", 2, 1, [3], 2],
    ["a failure only pays", "Gossip", 2, 1, [5], 1],
    ["War tales: +2 on a critical", "War tales", 2, 0, [3], 4],
    ["War tales: +1 on a success", "War tales", 2, 0, [1], 3],
    ["War tales: never above the maximum", "War tales", 5, 0, [3], 6],
    ["Sadism: +1 on a success", "Sadism", 2, 0, [2], 3],
    ["Sadism: a critical is worth only the success", "Sadism", 2, 0, [3], 3],
    ["Sadism: nothing on a failure", "Sadism", 2, 0, [4], 2],
  ];
  for (const [name, skill, focus, cost, dice, expected] of focusCases) {
    test(`Focus: ${name}`, () => assert.equal(run(tester(skill, { focus }), { cost }, dice).result.character.focus, expected));
  }

  test("War tales names the Focus it gave", () => {
    const { result } = run(tester("War tales"), {}, [1]);
    assert.match(result.rolls[0].details, / · \+1 Focus from War tales$/);
  });

  const exhaustCases = [["Rest", ["Rest"], [1], true], ["Fail on a success", ["Fail"], [1], false], ["Fail on a failure", ["Fail"], [5], true], ["Focus", ["Focus"], [5], false]];
  for (const [name, tags, dice, expected] of exhaustCases) {
    test(`exhaustion: ${name}`, () => assert.equal(run(tester("Bribe", {}, tags), {}, dice).result.character.skills[0].exhausted, expected));
  }

  test("the option label joins the roll's label", () => {
    assert.equal(run(tester("Connections"), { option: "Impossible", cost: 2 }, [1]).result.rolls[0].label, "Connections · Impossible");
  });

  test("Cure wounds heals total + WIS, and Healing echo heals the caster WIS", () => {
    const character = tester("Cure wounds", { currentHp: 4, skills: [entry("Cure wounds", { typeTags: ["Fail"] }), entry("Healing echo")] });
    const result = withRandomSource(faces(1), () => resolveSkillTest(character, character.skills[0], { attribute: "WIS" }));
    assert.deepEqual([result.rolls[1].label, result.rolls[1].total, result.character.currentHp], ["Cure wounds — HP healed", 3, 6]);
  });

  test("Divine grace makes a failed Cure wounds heal, exhausted", () => {
    const character = tester("Cure wounds", { skills: [entry("Cure wounds", { typeTags: ["Fail"] }), entry("Divine grace")] });
    const { result } = run(character, { attribute: "WIS" }, [5]);
    assert.deepEqual([result.rolls[0].isSuccess, result.character.skills[0].exhausted, result.rolls[1].total], [false, true, 7]);
    assert.deepEqual(result.messages, ["Divine grace: Cure wounds is now Exhausted but still takes full effect. It heals 7 HP."]);
  });

  test("without Divine grace a failed Cure wounds heals nothing", () => {
    const { result } = run(tester("Cure wounds", {}, ["Fail"]), { attribute: "WIS" }, [5]);
    assert.deepEqual([result.rolls.length, result.messages], [1, []]);
  });

  test("Blood gift costs the caster the roll and may leave them Dying", () => {
    const { result } = run(tester("Blood gift", { currentHp: 2 }, ["Fail"]), {}, [2]);
    assert.deepEqual([result.character.currentHp, result.character.activeConditions, result.rolls[1].healingAmount], [0, ["Dying"], 4]);
  });

  test("Healing wind heals the caster 1d6 + WIS on a success", () => {
    const character = tester("Healing wind", { currentHp: 1 });
    // The second fraction goes to the test entry's id.
    const result = withRandomSource(faces(1, 1, 3), () => resolveSkillTest(character, character.skills[0], { attribute: "WIS" }));
    assert.deepEqual([result.character.currentHp, result.rolls[1].total], [6, 5]);
  });

  test("Phoenix punch deals total + WIS Silver/Fire, and a critical burns", () => {
    const character = tester("Phoenix punch", {}, ["Focus"]);
    const result = withRandomSource(faces(3), () => resolveSkillTest(character, character.skills[0], { attribute: "STR", cost: 1 }));
    assert.deepEqual([result.rolls[1].damageTotal, result.rolls[1].damageType], [5, "Silver/Fire"]);
    assert.match(result.rolls[1].details, /Burning and Prone/);
  });

  test("Magic armor on a success sets its Defense to the roll", () => {
    assert.equal(run(tester("Magic armor"), { attribute: "CHA" }, [2]).result.character.magicArmorDefense, 2);
  });

  test("Doomsayer on a failure hurts the caster and exhausts Shadowbolt", () => {
    const character = tester("Doomsayer", { currentHp: 3, skills: [entry("Doomsayer"), entry("Shadowbolt", { typeTags: ["Fail"] })] });
    const { result } = run(character, {}, [5, 5, 5]);
    assert.deepEqual([result.character.currentHp, result.character.activeConditions, result.character.skills[1].exhausted], [0, ["Dying"], true]);
  });

  test("the warlock and dragon rules see the successful test", () => {
    const siphon = run(tester("Siphon blood", { currentHp: 2, maxHp: 10 }), { attribute: "CHA" }, [2]).result;
    assert.equal(siphon.character.currentHp, 4, "Siphon blood heals the total");
    const wave = run(tester("Dragon wave", {}, ["Focus"]), { attribute: "CHA", cost: 1, dragonElement: "Silver/Fire" }, [1]).result;
    assert.equal(wave.rolls[1].label, "Dragon wave — Silver/Fire damage");
  });
});

describe("a skill's attack", () => {
  const attack = (name, tags, focus, result, cost) =>
    applySkillAttack(makeCharacter({ focus, skills: [entry(name, { typeTags: tags })] }), entry(name, { typeTags: tags }), result, cost);
  const cases = [
    ["pays its cost", "Archery", ["Focus"], 2, { isSuccess: true }, 1, 1, false],
    ["a critical earns Focus", "Archery", ["Focus"], 2, { isSuccess: true, isCritical: true }, 1, 2, false],
    ["a Rest skill is always exhausted", "Counterattack", ["Rest"], 2, { isSuccess: true }, 0, 2, true],
    ["a missed Counterattack gives 1 Focus back", "Counterattack", ["Rest"], 2, { isSuccess: false }, 0, 3, true],
    ["a missed Counterattack never goes above 6", "Counterattack", ["Rest"], 6, { isSuccess: false }, 0, 6, true],
    ["a Fail skill is spent only on a miss", "Second chance", ["Fail"], 2, { isSuccess: true }, 0, 2, false],
  ];
  for (const [name, skill, tags, focus, result, cost, expectedFocus, exhausted] of cases) {
    test(name, () => {
      const next = attack(skill, tags, focus, result, cost);
      assert.deepEqual([next.focus, next.skills[0].exhausted], [expectedFocus, exhausted]);
    });
  }
});
