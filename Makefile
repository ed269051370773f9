# The two everyday commands: `make demo` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
DEMO ?= demo
# `make test` (and so CI) treats compiler warnings as errors; `make demo` and
# `make build` do not, so that a newer compiler's new warning stops no one.
WERROR ?= OFF
test: WERROR = ON

.PHONY: demo test deps build build-debug clean

deps:
	@scripts/setup-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DKOVU_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

# Builds, makes the demo project when it is not there yet, and starts the
# host on it. Without a display the batch runner computes it, exports the
# results and draws the window into a screenshot instead.
demo: build
	@[ -f $(DEMO)/project.json ] || $(BUILD)/bin/kovu-synth --demo --out $(DEMO)
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/bin/kovu --project $(DEMO)/project.json; \
	else \
	  $(BUILD)/bin/kovu --batch --project $(DEMO)/project.json --size 1280x800 \
	    --compute --style spectrum --export $(DEMO)/results --screenshot $(DEMO)/screenshot.png && \
	  echo "No display: computed; results in $(DEMO)/results, the window drawn into $(DEMO)/screenshot.png"; \
	fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
