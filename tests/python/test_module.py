"""The module kovu itself."""

import pytest

import kovu


def test_error_is_an_exception_that_carries_its_message():
    assert issubclass(kovu.Error, Exception)
    with pytest.raises(kovu.Error, match="No Solution"):
        raise kovu.Error("No Solution")


def test_the_module_says_what_it_is():
    assert "transfer path analysis" in kovu.__doc__
