import { test } from "node:test";
import assert from "node:assert/strict";

import { findGadgetFunction } from "../../../../web/src/data/gadgetFunctions.js";
import { REFINED_WIRING_DESCRIPTION } from "../../../../web/src/data/specializations.js";
import {
  applyRefinedWiring,
  refinedWiringEligible,
  refinedWiringPrice,
} from "../../../../web/src/rules/gadgets/refinedWiring.js";

const SNEAKY = findGadgetFunction("silent_gears");
const TRICKY = findGadgetFunction("smoke_puff");
const UTILITY = findGadgetFunction("multitool");
const OTHER = findGadgetFunction("acid_jet");

function wirelinker(extraSkills = [], gadgets = []) {
  return {
    skills: [
      { id: "spec_refined_wiring_1", name: "Refined wiring", origin: "Specialization", description: REFINED_WIRING_DESCRIPTION },
      { id: "tinker_sneaky_1700000000000_ab", name: "Sneaky Functions", origin: "Class" },
      { id: "tinker_tricky", name: "Tricky Functions", origin: "Class" },
      { id: "tinker_utility_1700000000000_3rd", name: "Utility Functions", origin: "Class" },
      { id: "tinker_elemental_acid_1", name: "Acid Functions", origin: "Class" },
      ...extraSkills,
    ],
    gadgets,
  };
}

test("Refined wiring eligibility", () => {
  const withoutAbility = { skills: wirelinker().skills.filter((skill) => skill.name !== "Refined wiring") };
  const withoutSneaky = { skills: wirelinker().skills.filter((skill) => skill.name !== "Sneaky Functions") };
  const lookalikeId = { skills: [wirelinker().skills[0], { id: "tinker_sneakyish", name: "Sneaky Functions" }] };
  const cases = [
    ["a known Sneaky function with the ability", wirelinker(), SNEAKY, true],
    ["a Tricky skill owned under its bare template id", wirelinker(), TRICKY, true],
    ["a Utility function", wirelinker(), UTILITY, true],
    ["an Acid function is never free", wirelinker(), OTHER, false],
    ["without Refined wiring", withoutAbility, SNEAKY, false],
    ["a Wirelinker who does not own Sneaky Functions", withoutSneaky, SNEAKY, false],
    ["an id that only starts with the template id", lookalikeId, SNEAKY, false],
  ];
  for (const [label, character, gadgetFunction, expected] of cases) {
    assert.equal(refinedWiringEligible(character, gadgetFunction), expected, label);
  }
});

test("Refined wiring price of adding a function now", () => {
  const luminescence = findGadgetFunction("luminescence");
  const inUseById = [{ id: "g1", functionIds: ["smoke_puff"] }];
  const inUseByName = [{ id: "g1", functions: ["Smoke puff (chest)"] }];
  const cases = [
    ["first use of an eligible function is free", wirelinker(), TRICKY, undefined, [], 0],
    ["a gadget already using it by id", wirelinker(), TRICKY, undefined, inUseById, 2],
    ["a name-only gadget already using it", wirelinker(), TRICKY, undefined, inUseByName, 2],
    ["the character's own gadgets when no list is given", wirelinker([], inUseById), TRICKY, undefined, undefined, 2],
    ["not eligible pays the function's complexity", wirelinker(), OTHER, undefined, [], 2],
    ["not eligible pays the chosen mode's complexity", wirelinker(), luminescence, luminescence.modes[1], [], 2],
    ["a mode may be given by index", wirelinker(), luminescence, 0, [], 1],
    ["a function without complexity costs 0", { skills: [] }, { id: "x", name: "X" }, undefined, [], 0],
  ];
  for (const [label, character, gadgetFunction, mode, gadgets, expected] of cases) {
    assert.equal(refinedWiringPrice(character, gadgetFunction, mode, gadgets), expected, label);
  }
});

test("applying Refined wiring across gadgets", async (t) => {
  await t.test("only the first use across all gadgets is free; a second gadget pays full cost", () => {
    const character = wirelinker([], [
      { id: "g1", functionIds: ["smoke_puff", "acid_jet"] },
      { id: "g2", functionIds: ["smoke_puff", "multitool"] },
    ]);
    const result = applyRefinedWiring(character);
    assert.deepEqual(
      result.gadgets.map((gadget) => [gadget.totalComplexity, gadget.refinedWiringFreeIds]),
      [[2, ["smoke_puff"]], [2, ["multitool"]]],
    );
    assert.equal(character.gadgets[0].totalComplexity, undefined, "the input is not changed");
  });

  await t.test("a Wirelinker without Sneaky Functions pays for sneaky functions", () => {
    const character = wirelinker([], [{ id: "g1", functionIds: ["silent_gears", "chameleon_cloak"] }]);
    character.skills = character.skills.filter((skill) => skill.name !== "Sneaky Functions");
    const [gadget] = applyRefinedWiring(character).gadgets;
    assert.deepEqual([gadget.totalComplexity, gadget.refinedWiringFreeIds], [3, []]);
  });

  await t.test("name-only gadgets are resolved, including parenthesised names; unknown names cost nothing", () => {
    const character = wirelinker([], [
      { id: "g1", functionIds: [], functions: ["Smoke puff (left arm)", "Luminescence", "Lost invention"] },
      { id: "g2", functions: ["Smoke puff"] },
    ]);
    const result = applyRefinedWiring(character);
    assert.deepEqual(
      result.gadgets.map((gadget) => [gadget.totalComplexity, gadget.refinedWiringFreeIds]),
      [[1, ["smoke_puff"]], [2, []]],
    );
  });

  await t.test("the selected mode sets the cost of a paid function", () => {
    const character = { skills: [], gadgets: [{ id: "g1", functionIds: ["luminescence", "reinforced_plating"], functionModes: { reinforced_plating: 1 } }] };
    assert.equal(applyRefinedWiring(character).gadgets[0].totalComplexity, 4);
  });

  await t.test("an outdated Refined wiring text is replaced", () => {
    const character = wirelinker();
    character.skills[0] = { ...character.skills[0], description: "Old wording." };
    assert.equal(applyRefinedWiring(character).skills[0].description, REFINED_WIRING_DESCRIPTION);
  });

  await t.test("nothing to change returns the same record", () => {
    const once = applyRefinedWiring(wirelinker([], [{ id: "g1", functionIds: ["smoke_puff"] }]));
    assert.equal(applyRefinedWiring(once), once);
    const plain = { name: "No gadgets" };
    assert.equal(applyRefinedWiring(plain), plain);
  });
});
